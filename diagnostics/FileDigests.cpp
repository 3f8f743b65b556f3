/*
 * Computes MD5 digests of whole files read through a CFileBlockReader. DigestWholeFile reads one
 * file block by block into a scalar context. CFileDigestLanes keeps up to m_nWidth slots, each
 * with its own block buffer and lane job. Start opens a file and feeds its first block. Advance
 * flushes the lanes and feeds whichever file they hand back. Finish closes the file and queues the
 * result in a ring, which TakeFinished drains in finishing order, freeing room for the next Start.
 */
#include "diagnostics/FileDigests.h"

#include <new>

bool DigestWholeFile(CFileBlockReader& files, const std::u16string& path, std::size_t blockSize, char* digestText) {
    // The nothrow form turns a failed allocation into a false result instead of an exception.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[blockSize]);
    if (!buffer) return false;
    void* file = files.OpenFile(path);
    if (!file) return false;
    Md5Context context;
    Md5Init(&context);
    long got = 0;
    // The loop stops at 0, the end of the file, or at -1, a read error. The file is closed in both
    // cases before the error is looked at.
    while ((got = files.ReadBlock(file, buffer.get(), blockSize)) > 0) {
        Md5Update(&context, buffer.get(), static_cast<uint32_t>(got));
    }
    files.CloseFile(file);
    unsigned char digest[16];
    Md5Final(digest, &context);
    // After a read error, the digest of the blocks read so far is thrown away rather than written.
    if (got < 0) return false;
    Md5DigestText(digest, digestText);
    return true;
}

CFileDigestLanes::CFileDigestLanes(CFileBlockReader& files, unsigned width, std::size_t blockSize)
    : m_files(files),
      m_nWidth(Md5LaneWidthRuns(width) ? width : 1),
      m_nBlockSize(blockSize),
      m_lanes(width),
      m_buffers(new unsigned char[m_nWidth * blockSize]),
      m_slots(new Slot[m_nWidth]()),
      m_finished(new Result[m_nWidth]()) {
    // The owner pointer leads a job the lanes hand back to its slot.
    for (unsigned i = 0; i < m_nWidth; ++i) m_slots[i].job.owner = &m_slots[i];
}

CFileDigestLanes::~CFileDigestLanes() {
    // Files still in flight are left unread: their blocks are in the lanes,
    // which go with this object.
    for (unsigned i = 0; i < m_nWidth; ++i) {
        if (m_slots[i].used && m_slots[i].file) m_files.CloseFile(m_slots[i].file);
    }
}

void CFileDigestLanes::Start(const std::u16string& path, void* tag) {
    unsigned i = 0;
    while (m_slots[i].used) ++i;
    Slot* slot = &m_slots[i];
    slot->used = true;
    slot->tag = tag;
    slot->job.Restart();
    slot->job.last = false;
    // The file is counted before it is opened, so one that cannot be opened still gives a failed
    // result that TakeFinished must take back.
    ++m_nInFlight;
    slot->file = m_files.OpenFile(path);
    if (!slot->file) {
        Finish(slot, false);
        return;
    }
    Feed(slot);
}

void CFileDigestLanes::Advance() {
    Md5LaneJob* job = m_lanes.Flush();
    if (job) {
        Slot* slot = static_cast<Slot*>(job->owner);
        if (job->last) {
            Finish(slot, true);
        } else {
            Feed(slot);
        }
    }
}

void CFileDigestLanes::Feed(Slot* slot) {
    while (slot) {
        // Each slot's buffer sits at its index times the block size: slot 2 with 65536-byte blocks
        // starts at byte 131072.
        unsigned char* buffer = m_buffers.get() + static_cast<std::size_t>(slot - m_slots.get()) * m_nBlockSize;
        const long got = m_files.ReadBlock(slot->file, buffer, m_nBlockSize);
        if (got < 0) {
            Finish(slot, false);
            return;
        }
        // The end of the file is a read that finds nothing more.
        slot->job.data = buffer;
        slot->job.length = static_cast<std::size_t>(got);
        // The zero-length read is submitted as the last job, so an empty file still passes through
        // the lanes once.
        slot->job.last = got == 0;
        Md5LaneJob* back = m_lanes.Submit(&slot->job);
        slot = nullptr;
        // A finished job ends the handing back. A job wanting more data becomes the slot the outer
        // loop reads next.
        while (back && !slot) {
            Slot* owner = static_cast<Slot*>(back->owner);
            if (back->last) {
                Finish(owner, true);
                back = nullptr;
            } else {
                slot = owner;
            }
        }
    }
}

void CFileDigestLanes::Finish(Slot* slot, bool ok) {
    if (slot->file) m_files.CloseFile(slot->file);
    slot->file = nullptr;
    // The ring holds at most m_nWidth results, because untaken results still count as in flight.
    // For example, with first 3, two queued and width 4, the result goes to index 1.
    Result& result = m_finished[(m_nFirstFinished + m_nFinished++) % m_nWidth];
    result.tag = slot->tag;
    result.ok = ok;
    if (ok) Md5DigestText(slot->job.digest, result.digestText);
    // The slot can be reused at once, while its result waits in the ring.
    slot->used = false;
}

bool CFileDigestLanes::TakeFinished(Result* result) {
    if (m_nFinished == 0) return false;
    *result = m_finished[m_nFirstFinished];
    m_nFirstFinished = (m_nFirstFinished + 1) % m_nWidth;
    --m_nFinished;
    // Only taking the result back frees the room that HasRoom reports.
    --m_nInFlight;
    return true;
}
