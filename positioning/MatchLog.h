#pragma once
// The match log of a GPS receiver: for every batch of fixes from a live source one line,
// the receiver's position sentence with its latitude and longitude replaced by the
// map-matched position and a fresh checksum. The file is appended to ("a+", text: lines
// end in CRLF on disk). The fix worker writes lines while the receiver's caller opens and
// closes the file, so every operation holds the log's lock.

#include "framework/core/CountedCriticalSection.h"
#include "platform/crt/WideFile.h"

#include <cstdint>
#include <string>

class GPSPosition;
class GPSReceiverSettings;
class GpsSource;

class MatchLog {
public:
    MatchLog() = default;
    // Closes the file.
    ~MatchLog();
    MatchLog(const MatchLog&) = delete;
    MatchLog& operator=(const MatchLog&) = delete;

    // Enables the log with a file name inside [Operation] MatcherLogDir (LogFileName): 0,
    // or LogFileName::kNoMatchLogFolder with nothing changed. The file opens with the
    // next open.
    std::int32_t setFile(const std::wstring& name, GPSReceiverSettings& settings);
    // Disables the log and forgets the name; an open file stays open until close.
    void clear();
    // True when disabled or already open; a file that cannot be opened disables the log
    // until the next setFile and answers false.
    bool open();
    void close();

    // Which input sentence of the source's format carries the position: 2 of a
    // three-sentence format, else 1.
    static std::int32_t SentenceIndex(std::int32_t inputCount);

    // Writes the line for one matched position, when enabled and open. sentence is the
    // source's rebuilt input sentence SentenceIndex(inputCount). Without a matched
    // position (longitude or latitude exactly 0) the sentence is written unchanged (a CR LF
    // at its end reaches the file as one CR LF, like every other line end); a
    // sentence whose coordinate fields cannot be found is not written.
    void writeLine(const GPSPosition& position, std::int32_t inputCount,
                   const std::wstring& sentence);

    // The same with the sentence rebuilt by the active source from its last fix; nothing
    // is written when the source has no such sentence.
    void writeLine(const GPSPosition& position, GpsSource& source);

    // The edited line: the sentence up to its first "*", the latitude field (after the
    // 3rd comma of a three-sentence format, else the 2nd) replaced by ddmm.mmmm and the
    // longitude field (two commas on) by dddmm.mmmm, then the checksum in upper-case hex
    // without leading zeros and "\n". Whole fields are replaced, so the other fields stay
    // as they were. False when there is no "*" or a field is missing.
    static bool EditSentence(const std::wstring& sentence, std::int32_t inputCount, float longitude,
                             float latitude, std::wstring& line);
    // Degrees as degrees and minutes run together, in the given printf format.
    static std::wstring CoordinateText(float degrees, const char* format);

    bool enabled();
    bool isOpen();
    std::wstring path();

private:
    CountedCriticalSection lock_;
    std::wstring path_;
    std::uint8_t enabled_ = 0;
    WFILE* file_ = nullptr;
};
