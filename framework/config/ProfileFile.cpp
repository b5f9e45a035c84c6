#include "framework/config/detail/ProfileFile.h"

#include "framework/config/AtomicRewrite.h"
#include "framework/config/EngineIniScan.h"
#include "framework/config/IniLineReader.h"
#include "framework/config/ProfileErrors.h"
#include "framework/config/ResolveInProgramFolder.h"
#include "framework/config/detail/IniStream.h"
#include "framework/config/detail/IniSyntax.h"
#include "platform/crt/WideFile.h"
#include "platform/crt/WideText.h"
#include "platform/kernel/Kernel.h"

using IniLineReader::ReadLine;

namespace {

// Lines are copied with a line feed also when the file's last line lacks one,
// so that text written after it starts on a line of its own.
std::wstring CopiedLine(const std::wstring& line) {
    if (!line.empty() && line.back() == L'\n')
        return line;
    return line + L"\n";
}

bool IsEmpty(const wchar_t* text) {
    return text == nullptr || *text == L'\0';
}

} // namespace

ProfileFile::ProfileFile(const std::wstring& file, const std::wstring& section)
    : section_(section), path_(ResolveInProgramFolder(file)), file_(nullptr) {}

ProfileFile::~ProfileFile() {
    if (file_ != nullptr)
        fclose(file_);
}

bool ProfileFile::Open() {
    if (file_ != nullptr)
        return true;
    if (path_.empty())
        return false;
    DWORD error = 0;
    file_ = IniStream::OpenOrCreate(path_, error);
    return file_ != nullptr;
}

bool ProfileFile::Find(const wchar_t* key, std::wstring& value) {
    if (section_.empty() || !Open() || IsEmpty(key))
        return false;
    rewind(file_);
    return EngineIniScan::FindValue([this](std::wstring& line) { return ReadLine(file_, line); },
                                    section_, key, value);
}

int ProfileFile::GetInt(const wchar_t* key, int defaultValue) {
    std::wstring value;
    if (!Find(key, value))
        return defaultValue;
    return static_cast<int>(_wtol(value.c_str()));
}

void ProfileFile::GetString(std::wstring& out, const wchar_t* key, const wchar_t* defaultValue) {
    std::wstring value;
    if (Find(key, value))
        out = value;
    else
        out = defaultValue != nullptr ? defaultValue : L"";
}

bool ProfileFile::PutString(const wchar_t* key, const std::wstring& value) {
    if (IsEmpty(key) || section_.empty()) {
        ProfileError::Report(ProfileError::kInvalidArgument, path_, ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!Open()) {
        ProfileError::Report(ProfileError::kOpenFailed, path_, GetLastError());
        return false;
    }
    AtomicRewrite out(path_);
    if (!out.Begin()) {
        ProfileError::Report(out.Failure(), path_, out.Error());
        return false;
    }

    rewind(file_);
    std::wstring line, name, lineKey, lineValue;
    // Up to the wanted section: headers are written anew, other lines copied.
    bool found = false;
    while (ReadLine(file_, line)) {
        if (IniSyntax::ParseEngineHeader(line, name)) {
            if (IniSyntax::EqualsNoCase(name, section_)) {
                found = true;
                break;
            }
            out.Write(IniSyntax::EngineHeaderLine(name));
        } else {
            out.Write(CopiedLine(line));
        }
    }
    out.Write(IniSyntax::EngineHeaderLine(section_));
    if (found) {
        // The section's key lines are written anew up to the replaced key, which
        // is dropped; a new key goes last, after the section's blank lines and
        // comments. Everything after that point is copied as it stands.
        bool sectionEnded = false;
        while (!sectionEnded && ReadLine(file_, line)) {
            if (line[0] == L'[') {
                sectionEnded = true;
            } else if (line[0] == L';' || !IniSyntax::SplitEngineLine(line, lineKey, lineValue)) {
                out.Write(CopiedLine(line));
            } else if (IniSyntax::EqualsNoCase(lineKey, key)) {
                break;
            } else {
                out.Write(IniSyntax::EngineKeyLine(lineKey, lineValue));
            }
        }
        out.Write(IniSyntax::EngineKeyLine(key, value));
        if (sectionEnded)
            out.Write(CopiedLine(line));
        while (ReadLine(file_, line))
            out.Write(CopiedLine(line));
    } else {
        out.Write(IniSyntax::EngineKeyLine(key, value));
    }

    if (ferror(file_)) {
        // A source that could not be read to its end must not replace the file.
        ProfileError::Report(ProfileError::kOpenFailed, path_, ERROR_READ_FAULT);
        return false;
    }
    // The open stream would keep the file from being replaced.
    fclose(file_);
    file_ = nullptr;
    if (!out.Commit()) {
        ProfileError::Report(out.Failure(), path_, out.Error());
        return false;
    }
    return true;
}

bool ProfileFile::PutInt(const wchar_t* key, int value) {
    wchar_t text[16];
    WideFormat(text, 16, L"%d", value);
    return PutString(key, text);
}
