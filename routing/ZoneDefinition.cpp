#include "routing/ZoneDefinition.h"

#include "platform/kernel/Kernel.h"
#include "routing/MemoryRouteDataStream.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void DebugText(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::wstring wide(text, text + std::char_traits<char>::length(text));
    OutputDebugStringW(wide.c_str());
}

// A cursor over zero-terminated text: items are read where it stands, then it moves past a
// given number of line ends.
class TextCursor {
public:
    TextCursor(const char* text, const char* end) : at_(text), end_(end) {}

    bool AtEnd() const { return at_ >= end_; }
    void SkipLines(int lines) {
        for (int i = 0; i < lines && at_ < end_; ++i) {
            while (at_ < end_ && *at_ != '\n') {
                ++at_;
            }
            if (at_ < end_) {
                ++at_;
            }
        }
    }
    // A decimal number ("%d"); base taken from the prefix when anyBase ("%i").
    bool Int(long& value, bool anyBase = false) {
        char* stop = nullptr;
        errno = 0;
        value = std::strtol(at_, &stop, anyBase ? 0 : 10);
        if (stop == at_ || stop > end_ || errno != 0) {
            return false;
        }
        at_ = stop;
        return true;
    }
    bool Float(float& value) {
        char* stop = nullptr;
        value = std::strtof(at_, &stop);
        if (stop == at_ || stop > end_) {
            return false;
        }
        at_ = stop;
        return true;
    }
    // The next word without blanks ("%s"), skipping blanks before it.
    std::string Word() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n')) {
            ++at_;
        }
        const char* start = at_;
        while (at_ < end_ && *at_ != ' ' && *at_ != '\t' && *at_ != '\r' && *at_ != '\n') {
            ++at_;
        }
        return std::string(start, at_);
    }

private:
    const char* at_;
    const char* end_;
};

bool ReadRect(TextCursor& cursor, GeoRectF& rect) {
    float* values[4] = {&rect.x0, &rect.y0, &rect.x1, &rect.y1};
    for (float* value : values) {
        if (!cursor.Float(*value)) {
            return false;
        }
        cursor.SkipLines(1);
    }
    rect.Normalize();
    return true;
}

} // namespace

bool ZoneDefinition::Read(const wchar_t* path) {
    MemoryRouteDataStream stream;
    if (!OpenRouteDataStream(stream, path, 0)) {
        DebugText("File open failed\n");
        return false;
    }
    return Parse(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}

bool ZoneDefinition::Parse(const char* text, std::size_t size) {
    // The text is copied so that it always ends in a zero the number readers stop at.
    const std::string copy(text, size);
    TextCursor cursor(copy.c_str(), copy.c_str() + copy.size());
    count_ = 0;
    inner_.clear();
    outer_.clear();
    matrix_.clear();

    long count = 0;
    if (!cursor.Int(count) || count < 0 || count > kMaxZones) {
        DebugText("Zone count missing or out of range\n");
        return false;
    }
    cursor.SkipLines(1);
    const auto n = static_cast<std::int32_t>(count);
    inner_.assign(n, GeoRectF{0, 0, 0, 0});
    outer_.assign(n, GeoRectF{0, 0, 0, 0});
    matrix_.assign(static_cast<std::size_t>(n) * n * n, 0);
    for (std::int32_t zone = 0; zone < n; ++zone) {
        long number = 0;
        if (!cursor.Int(number, true)) {
            DebugText("Zone %i missing\n", zone);
            return false;
        }
        cursor.SkipLines(1);
        if (!ReadRect(cursor, inner_[zone]) || !ReadRect(cursor, outer_[zone])) {
            DebugText("Zone %i missing\n", zone);
            return false;
        }
        const GeoRectF& in = inner_[zone];
        const GeoRectF& out = outer_[zone];
        DebugText("Inner Rect %i is %f, %f, %f, %f \n", zone, in.x0, in.y0, in.x1, in.y1);
        DebugText("Outer Rect %i is %f, %f, %f, %f \n", zone, out.x0, out.y0, out.x1, out.y1);
    }
    if (cursor.Word() != "S:") {
        DebugText("Switch Matrix Header not found\n");
        return false;
    }
    cursor.SkipLines(1);
    count_ = n;
    long lines = 0;
    if (!cursor.Int(lines)) {
        return true; // no switch lines: no zone is allowed anywhere
    }
    cursor.SkipLines(1);
    for (long line = 0; line < lines && !cursor.AtEnd(); ++line) {
        long i = 0, j = 0;
        if (!cursor.Int(i, true) || !cursor.Int(j, true)) {
            cursor.SkipLines(1);
            continue;
        }
        const std::string list = cursor.Word();
        cursor.SkipLines(1);
        if (i < 0 || i >= n || j < 0 || j >= n) {
            continue;
        }
        std::size_t at = 0;
        while (at < list.size()) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos) {
                comma = list.size();
            }
            const std::string item = list.substr(at, comma - at);
            at = comma + 1;
            if (item.empty()) {
                continue;
            }
            const long k = std::strtol(item.c_str(), nullptr, 10);
            if (k < 0 || k >= n) {
                DebugText("to large item %i on switchline %i %i \n", static_cast<int>(k),
                          static_cast<int>(i), static_cast<int>(j));
                continue;
            }
            matrix_[(static_cast<std::size_t>(i) * n + j) * n + k] = 1;
            matrix_[(static_cast<std::size_t>(j) * n + i) * n + k] = 1;
            DebugText("From %i to %i uses rect %i \n", static_cast<int>(i), static_cast<int>(j),
                      static_cast<int>(k));
        }
    }
    return true;
}

bool ZoneDefinition::Allows(std::int32_t i, std::int32_t j, std::int32_t k) const {
    if (i < 0 || j < 0 || k < 0 || i >= count_ || j >= count_ || k >= count_) {
        return false;
    }
    return matrix_[(static_cast<std::size_t>(i) * count_ + j) * count_ + k] != 0;
}
