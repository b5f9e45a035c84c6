#pragma once
// Where a GPS log goes. The log folders come from the [Operation] section; a log name is
// kept inside its folder: an empty name becomes a fixed file name in the folder, a bare
// file name is placed in the folder, and a name with folder parts must lie inside the
// folder. Names with "." or ".." parts are refused. Without a configured folder a
// non-empty name is taken as given (the GPS manager's full file name), still without
// "." or ".." parts.

#include <cstdint>
#include <string>

class GPSReceiverSettings;

class LogFileName {
public:
    // Receiver results when no name is given and the folder is not configured either.
    static constexpr std::int32_t kNoMatchLogFolder = 22;
    static constexpr std::int32_t kNoRawLogFolder = 23;

    // Fixed file names used when the caller gives no name.
    static constexpr wchar_t kMatchLogName[] = L"MatchLog.txt";
    static constexpr wchar_t kRawLogName[] = L"RawLog.txt";

    // False when nothing usable results (empty name and folder, a name outside the
    // folder, a "." or ".." part); path is then left unchanged.
    static bool Resolve(const std::wstring& name, const std::wstring& folder,
                        const wchar_t* defaultName, std::wstring& path);

    // The match log's file from a given name and [Operation] MatcherLogDir: 0, or
    // kNoMatchLogFolder when no file results (path unchanged).
    static std::int32_t MatchLogPath(const std::wstring& name, GPSReceiverSettings& settings,
                                     std::wstring& path);
    // The raw input log's file from a given name and [Operation] LogDir: 0, or
    // kNoRawLogFolder.
    static std::int32_t RawLogPath(const std::wstring& name, GPSReceiverSettings& settings,
                                   std::wstring& path);
};
