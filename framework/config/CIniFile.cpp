#include "framework/config/CIniFile.h"

#include "framework/config/AtomicRewrite.h"
#include "framework/config/IniLineReader.h"
#include "framework/config/ProfileErrors.h"
#include "framework/config/detail/IniStream.h"
#include "framework/config/detail/IniSyntax.h"
#include "platform/crt/WideFile.h"

using IniLineReader::ReadLine;
using IniSyntax::StartsWithNoCase;

namespace {

// The first section whose name starts the given text (header line or requested
// section), as both the cache and the rewrite match sections.
int FindSectionFor(const std::vector<IniSection>& sections, const std::wstring& text) {
    for (size_t i = 0; i < sections.size(); ++i) {
        if (!sections[i].name.empty() && StartsWithNoCase(text, sections[i].name))
            return static_cast<int>(i);
    }
    return -1;
}

// The bracketed name that starts a header line: "[GPS]" of "[GPS] ; receiver". Reads
// and rewrites match a cached section by this name, so a header with text after its
// closing bracket is found like any other.
std::wstring HeaderName(const std::wstring& header) {
    const size_t close = header.find(L']');
    return close == std::wstring::npos ? header : header.substr(0, close + 1);
}

// A copied line always ends with a line feed, also the last line of a file.
std::wstring CopiedLine(const std::wstring& line) {
    if (!line.empty() && line.back() == L'\n')
        return line;
    return line + L"\n";
}

// The keys the program wrote that the file's section did not hold.
void WriteRemainingEntries(const IniSection& section, AtomicRewrite& out) {
    for (const IniEntry& entry : section.entries) {
        if (entry.changed)
            out.Write(IniSyntax::UiKeyLine(entry.key, entry.value));
    }
}

// Takes the entry for a key line out of the section: the changed one when
// there is one, otherwise the first read one. Answers whether it was changed.
bool TakeEntry(IniSection& section, const std::wstring& key, std::wstring& value) {
    auto& entries = section.entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->changed && IniSyntax::EqualsNoCase(it->key, key)) {
            value = it->value;
            entries.erase(it);
            return true;
        }
    }
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (IniSyntax::EqualsNoCase(it->key, key)) {
            entries.erase(it);
            break;
        }
    }
    return false;
}

} // namespace

CIniFile::CIniFile(const std::wstring& path)
    : path_(path), file_(nullptr), refCount_(0), dirty_(false) {
    AddRef();
}

CIniFile::~CIniFile() {
    Flush();
    Close();
}

bool CIniFile::AddRef() {
    if (file_ == nullptr && !Open())
        return false;
    ++refCount_;
    return true;
}

void CIniFile::Release() {
    if (file_ == nullptr)
        return;
    if (refCount_ > 0)
        --refCount_;
    if (refCount_ < 1) {
        Flush();
        // Changes that could not be written keep the file open, so that they are
        // tried again at the next flush and not lost.
        if (!dirty_)
            Close();
    }
}

bool CIniFile::Open() {
    DWORD error = 0;
    file_ = IniStream::OpenOrCreate(path_, error);
    if (file_ == nullptr) {
        ProfileError::Report(ProfileError::kOpenFailed, path_, error);
        return false;
    }
    return true;
}

void CIniFile::Close() {
    if (file_ != nullptr) {
        fclose(file_);
        file_ = nullptr;
    }
}

IniSection* CIniFile::FindCachedSection(const std::wstring& section) {
    const int index = FindSectionFor(sections_, section);
    return index < 0 ? nullptr : &sections_[index];
}

bool CIniFile::Read(const std::wstring& section, const std::wstring& key, std::wstring& value) {
    value.clear();
    if (file_ == nullptr)
        return false;
    if (IniSection* cached = FindCachedSection(section)) {
        if (const IniEntry* entry = cached->FindEntry(key)) {
            value = entry->value;
            return true;
        }
    }
    if (key.empty())
        return false;

    rewind(file_);
    bool inSection = false;
    std::wstring line, lineKey, lineValue;
    while (ReadLine(file_, line)) {
        if (!inSection) {
            inSection = StartsWithNoCase(line, section);
            continue;
        }
        if (line[0] == L'[')
            break;
        if (line[0] == L';')
            continue;
        IniSyntax::SplitUiLine(line, lineKey, lineValue);
        if (lineKey.empty() || !IniSyntax::EqualsNoCase(lineKey, key))
            continue;
        IniSection* cached = FindCachedSection(section);
        if (cached == nullptr) {
            sections_.push_back(IniSection{false, section, {}});
            cached = &sections_.back();
        }
        cached->entries.push_back(IniEntry{false, lineKey, lineValue});
        value = lineValue;
        return true;
    }
    return false;
}

bool CIniFile::Write(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value) {
    if (file_ == nullptr)
        return false;
    dirty_ = true;
    IniSection* cached = FindCachedSection(section);
    if (cached == nullptr) {
        sections_.push_back(IniSection{false, section, {}});
        cached = &sections_.back();
    }
    cached->changed = true;
    if (IniEntry* entry = cached->FindEntry(key)) {
        entry->value = value;
        entry->changed = true;
    } else {
        cached->entries.push_back(IniEntry{true, key, value});
    }
    return true;
}

void CIniFile::Flush() {
    if (!dirty_ || file_ == nullptr)
        return;
    // The merge consumes its copy of the cache, so that a failed rewrite keeps
    // every pending change for the next flush.
    std::vector<IniSection> pending = sections_;
    AtomicRewrite out(path_);
    if (!out.Begin()) {
        ProfileError::Report(out.Failure(), path_, out.Error());
        return;
    }
    rewind(file_);
    Merge(pending, out);
    if (ferror(file_)) {
        // A source that could not be read to its end must not replace the file.
        ProfileError::Report(ProfileError::kOpenFailed, path_, ERROR_READ_FAULT);
        return;
    }
    // The open stream would keep the file from being replaced.
    Close();
    if (!out.Commit()) {
        ProfileError::Report(out.Failure(), path_, out.Error());
        Open(); // the file is as it was
        return;
    }
    sections_.clear();
    dirty_ = false;
    Open();
}

void CIniFile::Merge(std::vector<IniSection>& pending, AtomicRewrite& out) {
    int current = -1;
    std::wstring line, key, value;
    while (ReadLine(file_, line)) {
        if (line[0] == L'[') {
            if (current >= 0) {
                WriteRemainingEntries(pending[current], out);
                pending.erase(pending.begin() + current);
                current = -1;
            }
            const int match = FindSectionFor(pending, line);
            if (match >= 0) {
                if (pending[match].changed)
                    current = match;
                else
                    pending.erase(pending.begin() + match); // copied as it stands
            }
            out.Write(CopiedLine(line));
        } else if (current >= 0 && line[0] != L';') {
            IniSyntax::SplitUiLine(line, key, value);
            if (key.empty()) {
                out.Write(CopiedLine(line));
            } else {
                TakeEntry(pending[current], key, value);
                out.Write(IniSyntax::UiKeyLine(key, value));
            }
        } else {
            out.Write(CopiedLine(line));
        }
    }
    if (current >= 0) {
        WriteRemainingEntries(pending[current], out);
        pending.erase(pending.begin() + current);
    }
    // Sections the program wrote that the file lacks go at its end.
    for (const IniSection& section : pending) {
        if (!section.changed)
            continue;
        out.Write(section.name + L"\n");
        WriteRemainingEntries(section, out);
    }
}

void CIniFile::LoadAll() {
    if (file_ == nullptr)
        return;
    rewind(file_);
    int current = -1;
    std::wstring line, key, value;
    while (ReadLine(file_, line)) {
        const std::wstring text = IniSyntax::TrimUiText(line);
        if (text.empty() || text[0] == L';')
            continue;
        if (text[0] == L'[') {
            sections_.push_back(IniSection{false, HeaderName(text), {}});
            current = static_cast<int>(sections_.size()) - 1;
            continue;
        }
        if (current < 0)
            continue;
        IniSyntax::SplitUiLine(text, key, value);
        if (!key.empty())
            sections_[current].entries.push_back(IniEntry{false, key, value});
    }
}

void CIniFile::LoadSection(const std::wstring& section) {
    if (file_ == nullptr)
        return;
    rewind(file_);
    int target = -1;
    std::wstring line, key, value;
    while (ReadLine(file_, line)) {
        const std::wstring text = IniSyntax::TrimUiText(line);
        if (text.empty() || text[0] == L';')
            continue;
        if (target < 0) {
            if (text[0] != L'[' || !StartsWithNoCase(text, section))
                continue;
            // A section already cached is filled, so that it is never held twice.
            target = FindSectionFor(sections_, section);
            if (target < 0) {
                sections_.push_back(IniSection{false, section, {}});
                target = static_cast<int>(sections_.size()) - 1;
            }
            continue;
        }
        if (text[0] == L'[')
            break;
        IniSyntax::SplitUiLine(text, key, value);
        if (!key.empty() && sections_[target].FindEntry(key) == nullptr)
            sections_[target].entries.push_back(IniEntry{false, key, value});
    }
}
