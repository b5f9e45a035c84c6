#include "mapdata/database/AreaIndex.h"

#include "framework/storage/LittleEndian.h"
#include "mapdata/cache/MapDatasetErrors.h"
#include "mapdata/database/AreaIndexFormat.h"
#include "mapdata/database/AreaName.h"
#include "mapdata/database/MapDatabase.h"
#include "mapdata/database/MapSettingsFile.h"
#include "mapdata/index/TableStream.h"
#include "platform/crt/WideText.h"

#include <algorithm>
#include <unordered_set>

using namespace AreaIndexFormat;

namespace {

// A list that takes each value once, in the order first added.
class UniqueList {
public:
    explicit UniqueList(std::vector<std::uint32_t>& items) : items_(items) {
        seen_.insert(items_.begin(), items_.end());
    }
    void Add(std::uint32_t value) {
        if (seen_.insert(value).second)
            items_.push_back(value);
    }

private:
    std::vector<std::uint32_t>& items_;
    std::unordered_set<std::uint32_t> seen_;
};

bool ExpandsGroups(std::int32_t level) {
    return level == 1 || level == 2 || level == kGroupKind;
}

bool IsGroupKind(std::int32_t kind) {
    return static_cast<std::uint16_t>(kind) >= kGroupKind;
}

} // namespace

AreaIndex::AreaIndex(const BlockCachePtr& cache)
    : cookieIndex_(cache), nTree_(eTree_), cache_(cache) {}

AreaIndex::~AreaIndex() {
    Close();
}

bool AreaIndex::Open(const std::wstring& folder, bool inContainer, bool optional) {
    Close();
    // A reopened index starts without the relations of the map it had before.
    relations_.Clear();
    const std::wstring prefix = folder + L"\\";
    const std::wstring settings = prefix + kSettingsName;
    const int nPageSize =
        MapSettingsFile(settings, inContainer)
            .GetInt(kSettingsSection, kNPageSizeKey, static_cast<int>(kDefaultNPageSize));

    const std::wstring cookiePath = prefix + kCookieIndexName;
    const bool cookieOpen = inContainer ? cookieIndex_.OpenInContainer(cookiePath.c_str())
                                        : cookieIndex_.Open(cookiePath.c_str());
    if (!cookieOpen && !optional) {
        MapDatasetError::Report(MapDatasetError::kCookieIndex, ErrorSeverity::Error);
        return false;
    }

    if (!eTree_.Open(cache_, prefix + kETreeName, inContainer, kETreePageSize) && !optional) {
        MapDatasetError::Report(MapDatasetError::kETree, ErrorSeverity::Error);
        return false;
    }

    const bool nPageSizeUsable = nPageSize >= static_cast<int>(kMinNPageSize) &&
                                 nPageSize <= static_cast<int>(kMaxNPageSize);
    if (!nPageSizeUsable || !nTree_.Open(cache_, prefix + kNTreeName, inContainer,
                                         static_cast<std::uint32_t>(nPageSize))) {
        // Without the N tree the index serves E queries only; an optional index still
        // reads its relations.
        if (!optional) {
            MapDatasetError::Report(MapDatasetError::kNTree, ErrorSeverity::Warning);
            return true;
        }
    }

    TableStream stream;
    const std::wstring relationsPath = prefix + kRelationsName;
    if (!stream.Open(relationsPath.c_str(), inContainer)) {
        if (optional)
            return true;
        MapDatasetError::Report(MapDatasetError::kRelations, ErrorSeverity::Error);
        return false;
    }
    relations_.Load(stream);
    return true;
}

void AreaIndex::Close() {
    cookieIndex_.Close();
    nTree_.Close();
    eTree_.Close();
}

std::int32_t AreaIndex::GetAreaCount() const {
    if (!cookieIndex_.IsOpen() || cookieIndex_.RecordCount() == 0)
        return 0;
    RecordIterator last = cookieIndex_.IteratorAt(cookieIndex_.RecordCount() - 1);
    if (!last.IsValid() || last.RecordSize() < 4)
        return 0;
    return static_cast<std::int32_t>(ReadLe32(last.Record()) - 1);
}

std::uint32_t AreaIndex::GetAreaReference(std::uint32_t cookie, std::uint32_t field) const {
    if (!cookieIndex_.IsOpen())
        return kNoArea;
    const std::uint8_t key[4] = {
        static_cast<std::uint8_t>(cookie), static_cast<std::uint8_t>(cookie >> 8),
        static_cast<std::uint8_t>(cookie >> 16), static_cast<std::uint8_t>(cookie >> 24)};
    RecordIterator at = cookieIndex_.FindInterval(key, sizeof key, false);
    if (!at.IsValid())
        return kNoArea;
    // The value slot must lie inside the record.
    const std::uint32_t slot = 4 + (field & 0xFC);
    if (slot + 4 > at.RecordSize())
        return kNoArea;
    const std::uint32_t value = ReadLe32(at.Record() + slot);
    return value == 0 ? kNoArea : value;
}

const AreaTree* AreaIndex::TreeOf(std::uint32_t areaRef) const {
    if (!IsAreaReference(areaRef) || !eTree_.IsOpen())
        return nullptr;
    if ((areaRef & 1) == 0)
        return &eTree_;
    return nTree_.IsOpen() ? &nTree_ : nullptr;
}

std::int32_t AreaIndex::GetAreaKind(std::uint32_t areaRef) const {
    const AreaTree* tree = TreeOf(areaRef);
    return tree != nullptr ? tree->GetKind(areaRef / 2) : -1;
}

void AreaIndex::GetAreaBounds(GeoRectF& out, std::uint32_t areaRef) const {
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    const AreaTree* tree = TreeOf(areaRef);
    AreaRecord record;
    if (tree != nullptr && tree->ReadRecord(areaRef / 2, record))
        out = record.bounds;
}

void AreaIndex::GetAreaName(std::wstring& out, std::uint32_t areaRef, MapDatabase& database) const {
    out.clear();
    const AreaTree* tree = TreeOf(areaRef);
    AreaRecord record;
    if (tree == nullptr || !tree->ReadRecord(areaRef / 2, record))
        return;
    std::wstring text = AreaNameText(record);
    if (record.kind != kCountryKind && record.kind != kStateKind) {
        out = std::move(text);
        return;
    }
    const long number = _wtol(text.c_str());
    if (number != 0)
        database.FindCodedAreaName(record.kind, static_cast<std::uint16_t>(number & 0xFFFF), out);
}

void AreaIndex::ListAreas(std::list<std::uint32_t>& out, std::uint32_t areaRef,
                          std::int32_t level) const {
    out.assign(1, kNoArea);
    if (!IsAreaReference(areaRef) || !eTree_.IsOpen() || level > kGroupKind)
        return;
    const std::uint32_t offset = areaRef / 2;
    std::vector<std::uint32_t> eList;
    std::vector<std::uint32_t> nList;
    AreaRecord record;
    if ((areaRef & 1) != 0) {
        if (!nTree_.ReadRecord(offset, record))
            return;
        if (!IsGroupKind(record.kind)) {
            out.assign(1, nTree_.FindAncestor(offset, level, false));
            return;
        }
        nList.push_back(offset);
        if (ExpandsGroups(level))
            ExpandNGroup(eList, nList);
    } else {
        if (!eTree_.ReadRecord(offset, record))
            return;
        if (!IsGroupKind(record.kind)) {
            if (level != kGroupKind)
                out.assign(1, eTree_.FindAncestor(offset, level));
            return;
        }
        eList.push_back(offset);
        if (ExpandsGroups(level))
            ExpandEGroup(eList, nList);
    }

    std::vector<std::uint32_t> result;
    if (level != kGroupKind) {
        for (std::uint32_t e : eList) {
            const std::uint32_t ref = eTree_.FindAncestor(e, level);
            if (ref != kNoArea)
                result.push_back(ref);
        }
    }
    for (std::uint32_t n : nList) {
        const std::uint32_t ref = nTree_.FindAncestor(n, level, false);
        if (ref != kNoArea)
            result.push_back(ref);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    if (!result.empty())
        out.assign(result.begin(), result.end());
}

void AreaIndex::ExpandNGroup(std::vector<std::uint32_t>& eList,
                             std::vector<std::uint32_t>& nList) const {
    UniqueList nAdd(nList);
    UniqueList eAdd(eList);
    std::unordered_set<std::uint32_t> eVisited;
    AreaRecord record;
    AreaRecord parent;
    for (std::size_t i = 0; i < nList.size(); ++i) {
        // Up the N tree through the groups, collecting their E links.
        std::unordered_set<std::uint32_t> walked;
        std::uint32_t at = nList[i];
        while (walked.insert(at).second && nTree_.ReadRecord(at, record)) {
            nAdd.Add(at);
            if (record.eLink != 0)
                eAdd.Add(record.eLink);
            if (!nTree_.ReadRecord(record.parent, parent) || parent.kind <= kGroupKind)
                break;
            at = record.parent;
        }
        // Up the E tree from every E entry not seen yet, through its group parents.
        for (std::size_t j = 0; j < eList.size(); ++j) {
            const std::uint32_t start = eList[j];
            if (!eVisited.insert(start).second)
                continue;
            std::unordered_set<std::uint32_t> up;
            std::uint32_t e = start;
            while (up.insert(e).second && eTree_.ReadRecord(e, record) &&
                   record.kind > kGroupKind) {
                const std::uint32_t p = record.parent;
                if (!eTree_.ReadRecord(p, parent))
                    break;
                if (parent.kind > kGroupKind) {
                    for (std::uint32_t n : relations_.NOfE(p)) {
                        if (relations_.HasNKey(n))
                            nAdd.Add(n);
                    }
                    eAdd.Add(p);
                }
                e = p;
            }
        }
    }
}

void AreaIndex::ExpandEGroup(std::vector<std::uint32_t>& eList,
                             std::vector<std::uint32_t>& nList) const {
    UniqueList nAdd(nList);
    UniqueList eAdd(eList);
    std::unordered_set<std::uint32_t> nVisited;
    AreaRecord record;
    AreaRecord parent;
    for (std::size_t i = 0; i < eList.size(); ++i) {
        // Up the E tree through the groups, collecting their related N areas.
        std::unordered_set<std::uint32_t> walked;
        std::uint32_t at = eList[i];
        while (walked.insert(at).second && eTree_.ReadRecord(at, record)) {
            eAdd.Add(at);
            for (std::uint32_t n : relations_.NOfE(at)) {
                if (relations_.HasNKey(n))
                    nAdd.Add(n);
            }
            if (!eTree_.ReadRecord(record.parent, parent) || parent.kind <= kGroupKind)
                break;
            at = record.parent;
        }
        // Up the N tree from every N entry not seen yet, through its group parents.
        for (std::size_t j = 0; j < nList.size(); ++j) {
            const std::uint32_t start = nList[j];
            if (!nVisited.insert(start).second)
                continue;
            std::unordered_set<std::uint32_t> up;
            std::uint32_t n = start;
            while (up.insert(n).second && nTree_.ReadRecord(n, record) &&
                   record.kind > kGroupKind) {
                const std::uint32_t p = record.parent;
                if (!nTree_.ReadRecord(p, parent))
                    break;
                if (parent.kind > kGroupKind) {
                    if (parent.eLink != 0)
                        eAdd.Add(parent.eLink);
                    nAdd.Add(p);
                }
                n = p;
            }
        }
    }
}

bool AreaIndex::GetAreaChain(std::uint32_t areaRef, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!IsAreaReference(areaRef) || !eTree_.IsOpen())
        return false;
    const bool isN = (areaRef & 1) != 0;
    if (isN && !nTree_.IsOpen())
        return false;
    const std::uint32_t offset = areaRef / 2;
    const AreaTree& own = isN ? static_cast<const AreaTree&>(nTree_) : eTree_;
    const AreaTree& other = isN ? static_cast<const AreaTree&>(eTree_) : nTree_;
    const auto& ownToOther = isN ? relations_.NToE() : relations_.EToN();
    const auto& otherToOwn = isN ? relations_.EToN() : relations_.NToE();
    auto ownRef = [isN](std::uint32_t o) { return isN ? NRef(o) : ERef(o); };
    auto otherRef = [isN](std::uint32_t o) { return isN ? ERef(o) : NRef(o); };
    auto paired = [](const std::vector<AreaRelations::Pair>& table, std::uint32_t first) {
        std::vector<std::uint32_t> seconds;
        for (auto it = std::lower_bound(table.begin(), table.end(), AreaRelations::Pair(first, 0));
             it != table.end() && it->first == first; ++it)
            seconds.push_back(it->second);
        return seconds;
    };
    // Each related area and everything below it.
    auto addWithClosure = [](const AreaTree& tree, std::uint32_t at,
                             std::vector<std::uint32_t>& set) {
        set.push_back(at);
        std::vector<std::uint32_t> below;
        tree.SubAreaClosure(at, below);
        set.insert(set.end(), below.begin(), below.end());
    };

    std::vector<std::uint32_t> inside;
    own.SubAreaClosure(offset, inside);
    for (std::uint32_t c : inside)
        out.push_back(ownRef(c));

    std::vector<std::uint32_t> sources = inside;
    // A group record of the N tree passes on only its members' relations.
    if (!isN || own.GetKind(offset) != kGroupKind)
        sources.push_back(offset);
    std::vector<std::uint32_t> otherSet;
    for (std::uint32_t c : sources) {
        for (std::uint32_t o : paired(ownToOther, c))
            addWithClosure(other, o, otherSet);
    }
    std::sort(otherSet.begin(), otherSet.end());
    otherSet.erase(std::unique(otherSet.begin(), otherSet.end()), otherSet.end());
    for (std::uint32_t o : otherSet)
        out.push_back(otherRef(o));

    std::vector<std::uint32_t> backSet;
    for (std::uint32_t o : otherSet) {
        for (std::uint32_t b : paired(otherToOwn, o))
            addWithClosure(own, b, backSet);
    }
    for (std::uint32_t b : backSet)
        out.push_back(ownRef(b));

    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

void AreaIndex::FindCodeAreaBounds(GeoRectF& out, std::uint32_t code) const {
    out = GeoRectF{0.0f, 0.0f, 0.0f, 0.0f};
    if (!eTree_.IsOpen())
        return;
    const std::wstring text = std::to_wstring(code & 0xFFFF);
    AreaRecord record;
    for (bool more = eTree_.FirstRecord(record); more; more = eTree_.NextRecord(record)) {
        if (record.kind == kCountryKind && AreaNameText(record) == text) {
            out = record.bounds;
            return;
        }
    }
}
