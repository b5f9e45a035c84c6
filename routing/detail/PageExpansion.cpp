#include "routing/detail/PageExpansion.h"

#include "framework/storage/LittleEndian.h"
#include "routing/detail/RouteRecordFormat.h"

#include <cstring>
#include <vector>

using namespace RouteRecordFormat;

namespace {

// Reads the stored page and writes the expanded one, both bounded by the page size.
class Expander {
public:
    Expander(const std::uint8_t* stored, std::uint8_t* work, std::uint32_t size)
        : in_(stored), out_(work), size_(size) {}

    bool Copy(std::uint32_t count) {
        if (count > size_ - read_ || count > size_ - written_) {
            return false;
        }
        std::memcpy(out_ + written_, in_ + read_, count);
        read_ += count;
        written_ += count;
        return true;
    }
    bool Put(const std::uint8_t* bytes, std::uint32_t count) {
        if (count > size_ - written_) {
            return false;
        }
        std::memcpy(out_ + written_, bytes, count);
        written_ += count;
        return true;
    }
    // A block whose size follows from its first stored byte.
    template <class SizeOf> bool CopySized(SizeOf sizeOf) {
        return read_ < size_ && Copy(sizeOf(in_[read_]));
    }
    bool Take(std::uint32_t count, const std::uint8_t*& bytes) {
        if (count > size_ - read_) {
            return false;
        }
        bytes = in_ + read_;
        read_ += count;
        return true;
    }
    std::uint32_t Written() const { return written_; }
    std::uint32_t Read() const { return read_; }

private:
    const std::uint8_t* in_;
    std::uint8_t* out_;
    std::uint32_t size_;
    std::uint32_t read_ = 0;
    std::uint32_t written_ = 0;
};

} // namespace

bool ExpandPage(std::uint8_t* page, std::uint32_t fileOffset, std::uint32_t pageSize) {
    if (pageSize < kHeaderSize) {
        return false;
    }
    std::vector<std::uint8_t> work(pageSize, 0);
    Expander e(page, work.data(), pageSize);
    const std::uint8_t* bytes = nullptr;
    e.Take(kHeaderSize, bytes);
    std::uint32_t header = ReadLe32(bytes);
    std::uint32_t number = header & kNumberMask;
    bool first = true;
    while (true) {
        if (!first) {
            ++number;
            header = (number & kNumberMask) | (header & ~kNumberMask);
        }
        first = false;
        const std::uint32_t recordStart = e.Written();
        std::uint8_t headerBytes[kHeaderSize];
        WriteLe32(headerBytes, header);
        if (!e.Put(headerBytes, kHeaderSize)) {
            return false;
        }
        const std::uint32_t links = LinkCount(header);
        if (links == 0) {
            break; // an empty page: its first header already ends it
        }
        if (header & kCompactLinks) {
            for (std::uint32_t i = 0; i < links; ++i) {
                if (!e.Take(kCompactLinkSize, bytes)) {
                    return false;
                }
                const std::int64_t target =
                    static_cast<std::int64_t>(fileOffset) + recordStart + ReadLeInt16(bytes);
                if (target < 0) {
                    return false;
                }
                std::uint8_t link[kLinkSize];
                WriteLe16(link, static_cast<std::uint16_t>(target / pageSize));
                WriteLe16(link + 2, static_cast<std::uint16_t>(target % pageSize));
                std::memcpy(link + 4, bytes + 2, 4);
                if (!e.Put(link, kLinkSize)) {
                    return false;
                }
            }
        } else if (!e.Copy(links * kLinkSize)) {
            return false;
        }
        if ((header & kTurnTable) && !e.CopySized(TurnTableSize)) {
            return false;
        }
        if ((header & kExtraBlock) && !e.CopySized(ExtraBlockSize)) {
            return false;
        }
        if ((header & kBorderTwin) && !e.Copy(kBorderTwinSize)) {
            return false;
        }
        if (!e.Copy(links * kLinkIdSize)) {
            return false;
        }
        // The next record's stored top byte, unless the page is full.
        if (pageSize - e.Written() < kPageTail || !e.Take(1, bytes)) {
            break;
        }
        const std::uint8_t top = bytes[0];
        if ((top & kLinkCountMask) == 0) {
            const std::uint8_t terminator[4] = {kTerminatorFill, kTerminatorFill, kTerminatorFill,
                                                top};
            e.Put(terminator, 4);
            break;
        }
        header = static_cast<std::uint32_t>(top) << kLinkCountShift;
    }
    std::memcpy(page, work.data(), pageSize);
    return true;
}
