#pragma once
// The eimg input stream over one bitmap block of a style file: a 4-byte length N at the
// file's current position, then N bytes. Reads stop at the block's end; the file stays
// wherever the last read or seek left it.

#include "extcomp/egml/comps/eimg/code/eimg.h"
#include "framework/storage/FileStream.h"

#include <cstdint>

class BitmapBlockStream : public eimg_Stream {
public:
    // Reads the length at the file's position. A length that cannot be read, or a block
    // that runs past the end of the file, makes a stream that is not Complete.
    explicit BitmapBlockStream(FileStream& file);

    std::size_t Read(void* buffer, std::size_t bytes) override;
    bool Seek(std::int64_t position, int origin) override;
    std::uint64_t Size() override { return length_; }
    std::uint64_t Tell() override;

    // Whether the length and every byte of the block are in the file.
    bool Complete() const { return complete_; }
    std::uint32_t Length() const { return length_; }
    // Puts the file at the end of the block (the end of the file for a cut block).
    void SkipToEnd();

private:
    FileStream& file_;
    std::uint64_t start_ = 0; // first byte after the length
    std::uint32_t length_ = 0;
    bool complete_ = false;
};
