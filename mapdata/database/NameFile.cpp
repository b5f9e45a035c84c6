#include "mapdata/database/NameFile.h"

#include "mapdata/cache/DataFileOpeners.h"
#include "mapdata/cache/DataPageRef.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/NameFormat.h"
#include "platform/crt/WideText.h"

#include <vector>

namespace {

// The name file: open existing, read, sharing reads.
constexpr std::uint32_t kCreationOpenExisting = 2;
constexpr std::uint32_t kAccessRead = 0;
constexpr std::uint32_t kShareRead = 1;

std::wstring Widen(const std::uint8_t* text, std::uint32_t length) {
    std::wstring wide(length, L'\0');
    for (std::uint32_t i = 0; i < length; ++i) {
        wide[i] = AnsiCharToWide(static_cast<char>(text[i]));
    }
    return wide;
}

bool IsMarker(std::uint8_t c) {
    return c == NameFormat::kAlternative || c == NameFormat::kComponent || c == NameFormat::kMarker;
}

} // namespace

NameFile::NameFile(const BlockCachePtr& cache) : cache_(cache) {}

NameFile::~NameFile() {
    Close();
}

bool NameFile::Open(const std::wstring& basePath) {
    Close();
    const std::wstring name = basePath + NameFormat::kExtension;
    if (!cache_.IsEmpty()) {
        OpenMappedDataFile(*cache_, file_, name.c_str(), kCreationOpenExisting, kAccessRead,
                           kShareRead, NameFormat::kPageSize);
        mount_ = GetMapSfsMount();
        if (file_.IsEmpty() && !mount_.IsEmpty() && mount_->IsMounted(L"")) {
            OpenSfsDataFile(*cache_, file_, name.c_str(), kCreationOpenExisting, kAccessRead,
                            kShareRead, NameFormat::kPageSize);
        }
    }
    if (file_.IsEmpty()) {
        MapDatasetError::Report(MapDatasetError::kNoNameFile, ErrorSeverity::Error);
        Close();
        return false;
    }
    return true;
}

bool NameFile::IsOpen() const {
    return !file_.IsEmpty();
}

void NameFile::Close() {
    if (!file_.IsEmpty() && !cache_.IsEmpty()) {
        CloseDataFileOpener(*cache_, file_);
    }
    file_.release();
    mount_.release();
}

bool NameFile::LoadRecord(std::uint32_t ref, DataPageRef& page, std::uint32_t& offset) const {
    if (ref == NameFormat::kNoName || file_.IsEmpty()) {
        return false;
    }
    page = DataPageRef(file_);
    page.SeekPage(ref >> NameFormat::kPageShift, false);
    offset = ref & NameFormat::kOffsetMask;
    return page.PageData() != nullptr && page.PageSize() == NameFormat::kPageSize;
}

bool NameFile::GetName(std::uint32_t ref, std::wstring& out, bool stripAlternatives) {
    return ReadName(ref, out, false, false, stripAlternatives);
}

bool NameFile::GetAlternativeName(std::uint32_t ref, std::wstring& out) {
    return ReadName(ref, out, true, false, false);
}

bool NameFile::GetFullName(std::uint32_t ref, std::wstring& out) {
    return ReadName(ref, out, false, true, false);
}

bool NameFile::GetNameList(std::uint32_t ref,
                           std::vector<std::pair<std::wstring, std::uint16_t>>& out) {
    out.clear();
    DataPageRef page;
    std::uint32_t offset = 0;
    if (!LoadRecord(ref, page, offset)) {
        return false;
    }
    std::vector<NamePart> parts;
    bool ended = false;
    ParseNameRecord(page.PageData(), NameFormat::kPageSize, offset, parts, ended);
    for (const NamePart& part : parts) {
        out.emplace_back(Widen(part.text, part.length), part.value);
    }
    return !out.empty();
}

bool NameFile::ReadName(std::uint32_t ref, std::wstring& out, bool alternative, bool full,
                        bool stripAlternatives) {
    DataPageRef page;
    std::uint32_t offset = 0;
    if (!LoadRecord(ref, page, offset)) {
        return false;
    }
    std::vector<NamePart> parts;
    bool ended = false;
    ParseNameRecord(page.PageData(), NameFormat::kPageSize, offset, parts, ended);
    if (parts.empty()) {
        return false;
    }
    const std::uint8_t* text = parts[0].text;
    std::uint32_t length = parts[0].length;
    if (alternative) {
        std::uint32_t slash = 0;
        while (slash < length && text[slash] != NameFormat::kAlternative) {
            ++slash;
        }
        if (slash == length) {
            return false;
        }
        text += slash + 1;
        length -= slash + 1;
    } else if (!full && length > 0 && IsMarker(text[0])) {
        ++text;
        --length;
    }
    std::wstring name = Widen(text, length);
    if (full) {
        // Later parts that do not fit the page are left out.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            name += L'\\';
            name += Widen(parts[i].text, parts[i].length);
        }
    }
    if (stripAlternatives && !alternative && !full) {
        for (wchar_t cut : {L'~', L'\\', L'/'}) {
            const std::size_t at = name.find(cut, 1);
            if (at != std::wstring::npos) {
                name.resize(at);
            }
        }
        const std::size_t marker = name.find(L'~');
        if (marker != std::wstring::npos) {
            name.erase(0, marker + 1);
        }
    }
    out = std::move(name);
    return true;
}

bool NameFile::GetNameTokens(std::uint32_t ref, std::list<NameToken>& out, bool alternatives,
                             bool onlyMarked) {
    DataPageRef page;
    std::uint32_t offset = 0;
    if (!LoadRecord(ref, page, offset)) {
        return false;
    }
    std::vector<NamePart> parts;
    bool ended = false;
    ParseNameRecord(page.PageData(), NameFormat::kPageSize, offset, parts, ended);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const NamePart& part = parts[p];
        std::uint32_t start = 0;
        bool marked = false;
        bool strongMarked = false;
        if (start < part.length && (part.text[start] == NameFormat::kAlternative ||
                                    part.text[start] == NameFormat::kComponent)) {
            ++start;
        }
        if (start < part.length && part.text[start] == NameFormat::kMarker) {
            ++start;
            marked = strongMarked = true;
        }
        const std::wstring text = Widen(part.text + start, part.length - start);
        const auto value =
            static_cast<std::uint16_t>(part.value + (p == 0 ? NameFormat::kFirstPartValue : 0));
        std::size_t at = 0;
        while (at < text.size()) {
            // A token keeps its first character, whatever it is.
            const std::size_t cut = text.find_first_of(L"\\/~", at + 1);
            const bool wanted = (!alternatives && !(marked && !strongMarked)) ||
                                (alternatives && onlyMarked && (marked || strongMarked)) ||
                                (alternatives && !onlyMarked);
            if (wanted) {
                out.push_back(NameToken{text.substr(at, cut - at), value});
            }
            marked = strongMarked = false;
            if (cut == std::wstring::npos) {
                break;
            }
            at = cut + 1;
            if (text[cut] == L'~') {
                marked = true;
            } else if (at < text.size() && text[at] == L'~') {
                marked = strongMarked = true;
                ++at;
            }
        }
    }
    return true;
}

bool NameFile::GetRawRecord(std::uint32_t ref, std::string& out) {
    DataPageRef page;
    std::uint32_t offset = 0;
    if (!LoadRecord(ref, page, offset)) {
        return false;
    }
    const std::uint8_t* data = page.PageData();
    for (std::uint32_t end = offset + 1; end < NameFormat::kPageSize; ++end) {
        if (data[end] == NameFormat::kEnd) {
            out.assign(reinterpret_cast<const char*>(data + offset), end - offset + 1);
            return true;
        }
    }
    return false;
}
