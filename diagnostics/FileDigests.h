// Digests of whole files read through a CFileBlockReader: one at a time on
// the scalar digest, or many at once, the blocks of every file in flight
// digested together in MD5 lanes (Md5Lanes.h). A file is reported readable
// only when it was read to its end; a digest of part of a file is never
// presented as the file's.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "diagnostics/FileBlockReader.h"
#include "diagnostics/Md5.h"
#include "diagnostics/Md5Lanes.h"

// The digest text of the file at path into digestText (kMd5TextCapacity
// bytes), read in blocks of blockSize; false when it cannot be opened or
// read to its end, or when there is no memory for its block.
bool DigestWholeFile(CFileBlockReader& files, const std::u16string& path, std::size_t blockSize, char* digestText);

// As many files in flight as there are lanes, each with a block buffer of
// its own: memory is fixed when the object is made. One thread uses an
// object.
class CFileDigestLanes {
public:
    struct Result {
        void* tag;
        bool ok;  // read to its end; digestText holds its digest
        char digestText[kMd5TextCapacity];
    };

    // Throws std::bad_alloc when the buffers cannot be had.
    CFileDigestLanes(CFileBlockReader& files, unsigned width, std::size_t blockSize);
    ~CFileDigestLanes();

    CFileDigestLanes(const CFileDigestLanes&) = delete;
    CFileDigestLanes& operator=(const CFileDigestLanes&) = delete;

    // A file can be started.
    bool HasRoom() const { return m_nInFlight < m_nWidth; }
    // Files started and not yet taken back with TakeFinished.
    unsigned InFlight() const { return m_nInFlight; }

    // Opens the file at path, reads its first block and hands it to the
    // lanes; tag comes back with its result. Needs HasRoom().
    void Start(const std::u16string& path, void* tag);
    // Runs the lanes with the files in flight, however few, and goes on
    // with the files whose blocks they are done with, until a file is
    // finished or every file's next block waits in the lanes again. Needs
    // a file in flight that is not finished.
    void Advance();
    // A finished file's result, in the order they finished; false when none.
    bool TakeFinished(Result* result);

private:
    struct Slot {
        bool used;
        void* tag;
        void* file;
        Md5LaneJob job;
    };

    // Reads the slot's next block and hands it to the lanes, then goes on
    // with whatever job the lanes hand back, until they hand back none.
    void Feed(Slot* slot);
    void Finish(Slot* slot, bool ok);

    CFileBlockReader& m_files;
    unsigned m_nWidth;
    std::size_t m_nBlockSize;
    CMd5Lanes m_lanes;
    std::unique_ptr<unsigned char[]> m_buffers;  // one block a slot
    std::unique_ptr<Slot[]> m_slots;
    std::unique_ptr<Result[]> m_finished;  // a queue of at most width results
    unsigned m_nFirstFinished = 0;
    unsigned m_nFinished = 0;
    unsigned m_nInFlight = 0;  // started and not taken back
};
