#pragma once
// The registry's text file, in UTF-8, one section per key:
//
//   ; comment
//   [HKEY_LOCAL_MACHINE\Drivers\Active\01]
//   "Name"="COM1:"                  REG_SZ ("\\" and "\"" escape a backslash and a quote)
//   @="text"                         the key's default (unnamed) value
//   "Index"=dword:0000000a          REG_DWORD, 8 hex digits
//   "Data"=hex:01,ff                 REG_BINARY
//   "Path"=expand:"%ROOT%\\x"       REG_EXPAND_SZ
//   "List"=multi:"a","b"            REG_MULTI_SZ
//   "Other"=hex(5):00,01             any other type, raw bytes
//
// A section names a key by its full path from a root; the keys on the way exist too.
// Lines that do not parse are skipped, and the values after a section that does not parse
// belong to no key.

#include <string_view>

namespace platform::registry {

// Device path of the file.
inline constexpr wchar_t kRegistryFile[] = L"\\Registry.reg";

inline constexpr std::string_view kHeader = "; Registry of the device";
inline constexpr char kCommentMark = ';';
inline constexpr char kSectionOpen = '[';
inline constexpr char kSectionClose = ']';
inline constexpr char kDefaultValueName = '@';
inline constexpr std::string_view kDwordPrefix = "dword:";
inline constexpr std::string_view kBinaryPrefix = "hex:";
inline constexpr std::string_view kTypedBinaryPrefix = "hex(";
inline constexpr std::string_view kExpandPrefix = "expand:";
inline constexpr std::string_view kMultiPrefix = "multi:";

struct RootName {
    unsigned long value; // the predefined key's handle value
    std::string_view name;
};
inline constexpr RootName kRoots[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},
    {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"},
    {0x80000003u, "HKEY_USERS"},
};

} // namespace platform::registry
