#include "maprender/BitmapBlockStream.h"

#include "maprender/detail/MplStreamIo.h"

#include <algorithm>

namespace {
constexpr std::uint32_t SeekFailed = 0xFFFFFFFF;
constexpr std::uint8_t ErrorShortRead = 4;
} // namespace

BitmapBlockStream::BitmapBlockStream(FileStream& file) : file_(file) {
    source = 1;
    const std::uint32_t position = file_.Seek(0, 1);
    if (position == SeekFailed || !mpl_io::ReadU32(file_, length_)) {
        length_ = 0;
        return;
    }
    start_ = std::uint64_t{position} + 4;
    const std::uint32_t size = file_.GetSize();
    complete_ = size != SeekFailed && start_ + length_ <= size;
}

std::size_t BitmapBlockStream::Read(void* buffer, std::size_t bytes) {
    const std::uint64_t position = Tell();
    const std::uint64_t left = position < length_ ? length_ - position : 0;
    std::size_t count = bytes;
    if (count > left) {
        count = static_cast<std::size_t>(left);
        error = ErrorShortRead;
    }
    if (count == 0)
        return 0;
    return file_.Read(buffer, static_cast<std::uint32_t>(count));
}

bool BitmapBlockStream::Seek(std::int64_t offset, int origin) {
    std::int64_t target = offset;
    if (origin == 1)
        target = static_cast<std::int64_t>(Tell()) + offset;
    else if (origin == 2)
        target = static_cast<std::int64_t>(length_) - offset;
    const bool inside = target >= 0 && target <= static_cast<std::int64_t>(length_);
    target = std::clamp<std::int64_t>(target, 0, length_);
    file_.Seek(static_cast<std::int32_t>(start_ + static_cast<std::uint64_t>(target)), 0);
    return inside;
}

std::uint64_t BitmapBlockStream::Tell() {
    const std::uint32_t position = file_.Seek(0, 1);
    if (position == SeekFailed || position < start_)
        return 0;
    return position - start_;
}

void BitmapBlockStream::SkipToEnd() {
    if (complete_) {
        file_.Seek(static_cast<std::int32_t>(start_ + length_), 0);
        return;
    }
    file_.Seek(0, 2);
}
