// How the inventory reads the files it digests: opened by their exact path,
// read in blocks, closed. Several threads may call at once, each on files
// it opened itself. No member throws.
#pragma once

#include <cstddef>
#include <string>

class CFileBlockReader {
public:
    virtual ~CFileBlockReader() = default;

    // Opens the file at path (exact form) for reading; null when it cannot
    // be opened.
    virtual void* OpenFile(const std::u16string& path) = 0;
    // Reads up to capacity bytes into buffer: the number read, 0 at the end
    // of the file, or -1 when the file cannot be read.
    virtual long ReadBlock(void* file, unsigned char* buffer, std::size_t capacity) = 0;
    virtual void CloseFile(void* file) = 0;
};
