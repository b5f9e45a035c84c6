#include "framework/config/ByteLineReader.h"

#include "platform/crt/WideText.h"

#include <utility>

ByteLineReader::ByteLineReader(ReadBytes read) : read_(std::move(read)) {}

bool ByteLineReader::Fill() {
    if (ended_)
        return false;
    char chunk[kChunkSize];
    const unsigned count = read_(chunk, kChunkSize);
    if (count == 0 || count > kChunkSize) {
        ended_ = true;
        return false;
    }
    buffer_.erase(0, position_);
    position_ = 0;
    buffer_.append(chunk, count);
    return true;
}

bool ByteLineReader::ReadLine(std::wstring& line) {
    std::string bytes;
    bool any = false;
    for (;;) {
        if (position_ == buffer_.size() && !Fill())
            break;
        any = true;
        const char c = buffer_[position_++];
        if (c == '\n')
            break;
        if (c == '\r') {
            // A line feed after the carriage return belongs to the same line end.
            if (position_ == buffer_.size())
                Fill();
            if (position_ < buffer_.size() && buffer_[position_] == '\n')
                ++position_;
            break;
        }
        bytes += c;
    }
    line.assign(bytes.size(), L'\0');
    line.resize(AnsiToWide(line.data(), bytes.c_str(), line.size()));
    return any;
}
