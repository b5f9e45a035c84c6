#pragma once
// Reads the lines of 8-bit text, as ini files are stored inside containers:
// a line ends at a carriage return followed by a line feed, at a carriage
// return alone or at a line feed alone, and may be of any length. Lines are
// converted from the device's code page to wide characters, without their end.

#include <functional>
#include <string>

class ByteLineReader {
public:
    // Reads up to count bytes into buffer; answers the number read, 0 at the end.
    using ReadBytes = std::function<unsigned(char* buffer, unsigned count)>;

    // Bytes asked of the source per read.
    static constexpr unsigned kChunkSize = 1024;

    explicit ByteLineReader(ReadBytes read);

    // False at the end of the text.
    bool ReadLine(std::wstring& line);

private:
    bool Fill();

    ReadBytes read_;
    std::string buffer_;
    size_t position_ = 0;
    bool ended_ = false;
};
