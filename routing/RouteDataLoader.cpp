#include "routing/RouteDataLoader.h"

#include "framework/config/CFileFinder.h"
#include "framework/config/ProfileFunctions.h"
#include "framework/storage/ListContainerFiles.h"
#include "framework/storage/LittleEndian.h"
#include "framework/storage/SfsMount.h"
#include "mapdata/database/MapSettingsFile.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "routing/LoadedRoutePageFile.h"
#include "routing/RouteCacheBudget.h"
#include "routing/RoutingErrors.h"
#include "routing/RoutingGraph.h"

#include <algorithm>
#include <cwctype>
#include <new>
#include <utility>
#include <vector>

namespace {

const wchar_t* const kGeneral = L"General";
// Key types of the segment-to-object index: two 32-bit ids.
constexpr std::uint16_t kIdKeyType = 5;

bool EndsWithNoCase(const std::wstring& text, const std::wstring& end) {
    if (text.size() < end.size()) {
        return false;
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::towlower(text[text.size() - end.size() + i]) != std::towlower(end[i])) {
            return false;
        }
    }
    return true;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The (link, object) pairs of the segment-to-object index, links with bit 0 cleared, sorted
// by link; of a link listed under several objects the first object in index order.
void ReadLinkObjects(const IndexFile& index,
                     std::vector<std::pair<std::uint32_t, std::uint32_t>>& out) {
    out.clear();
    for (RecordIterator it = index.IteratorAt(0); it.IsValid(); it.Next()) {
        if (it.RecordSize() < 8) {
            break;
        }
        out.emplace_back(ReadLe32(it.Record() + 4) & ~1u, ReadLe32(it.Record()));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              out.end());
}

bool Fail(RoutingError::Code code) {
    RoutingError::Report(code);
    return false;
}

// The route data settings, read without ever creating a missing plain file: the map
// folder may lie on a read-only card.
class Settings {
public:
    Settings(std::wstring file, bool inContainer) : file_(std::move(file), inContainer) {}
    int Int(const wchar_t* section, const wchar_t* key, int fallback) const {
        return file_.GetInt(section, key, fallback);
    }
    std::wstring String(const wchar_t* section, const wchar_t* key) const {
        std::wstring out;
        file_.GetString(out, section, key, L"");
        return out;
    }
    double Double(const wchar_t* section, const wchar_t* key) const {
        double value = 0.0;
        const std::wstring text = String(section, key);
        if (!text.empty())
            WideScan(text.c_str(), L"%lf", &value);
        return value;
    }

private:
    MapSettingsFile file_;
};

} // namespace

bool ResolveMapFileName(const std::wstring& folder, const std::wstring& name, std::wstring& out) {
    if (name.empty() || name[0] == L'\\' || name[0] == L'/' ||
        (name.size() >= 2 && name[1] == L':')) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of(L"\\/", start);
        const std::wstring part =
            name.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L"..") {
            return false;
        }
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    out = folder + L"\\" + name;
    return true;
}

bool MountSfsFiles(SfsMount& mount, const std::wstring& folder) {
    for (CFileFinder finder(folder, L"*.sfs", false); finder.handle != INVALID_HANDLE_VALUE;
         finder.FindNext()) {
        if (!(finder.findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            mount.Mount((folder + L"\\" + finder.findData.cFileName).c_str());
        }
    }
    return mount.IsMounted(L"");
}

bool LoadRouteData(RoutingGraph& graph, const std::wstring& path, MapLinkAdapterPtr adapter) {
    return RouteDataLoader::Load(graph, path, std::move(adapter));
}

bool RouteDataLoader::Load(RoutingGraph& graph, const std::wstring& path,
                           MapLinkAdapterPtr adapter) {
    graph.DeleteSections();
    // Nothing of route data loaded before stays: settings without an index or a
    // crossing-to-street file must not leave the earlier data's in place.
    graph.objectToSegment_.Close();
    graph.objectToSegmentState_ = 3;
    graph.segmentToObject_.Close();
    graph.linkObjects_.clear();
    graph.crossingToStreet_.reset();
    const std::wstring folder = FolderOf(path);
    std::wstring settingsFile = path;
    bool inContainer = false;
    if (EndsWithNoCase(path, L"map") &&
        GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::vector<std::wstring> names;
        if (!graph.mount_.Mount(path.c_str()) || !ListContainerFiles(path.c_str(), names)) {
            return Fail(RoutingError::ContainerMount);
        }
        const std::wstring* info = nullptr;
        const std::wstring* settings = nullptr;
        for (const std::wstring& name : names) {
            if (info == nullptr && name.find(L"MapInfo.txt") != std::wstring::npos) {
                info = &name;
            }
            if (settings == nullptr && EndsWithNoCase(name, L".rd") && name.size() > 3 &&
                name.compare(name.size() - 3, 3, L".rd") == 0) {
                settings = &name;
            }
        }
        if (info == nullptr) {
            return Fail(RoutingError::MapInfoMissing);
        }
        std::wstring version;
        GetIniStringEx(version, L"VOVImport", L"Version", folder + L"\\" + FileNameOf(*info), L"",
                       true);
        if (version.empty()) {
            return Fail(RoutingError::MapInfoMissing);
        }
        const std::size_t dot = version.find(L'.');
        if (dot == std::wstring::npos || version.substr(0, dot) != L"5") {
            return Fail(RoutingError::MapVersion);
        }
        if (settings == nullptr) {
            return Fail(RoutingError::MapInfoMissing);
        }
        if (!ResolveMapFileName(folder, *settings, settingsFile)) {
            return Fail(RoutingError::BadFileName);
        }
        inContainer = true;
    } else {
        const Settings plain(settingsFile, false);
        if (plain.Int(kGeneral, L"Sfs", 0) != 0) {
            graph.mount_.UnmountAll();
            MountSfsFiles(graph.mount_, folder);
            inContainer = true;
        }
    }
    const Settings ini(settingsFile, inContainer);
    const int maps = ini.Int(kGeneral, L"Maps", 0);
    const int format = ini.Int(kGeneral, L"Format", -1);
    graph.streetAttributes_ = ini.Int(kGeneral, L"Additional street attributes", 0) != 0;
    const bool reduced = ini.Int(kGeneral, L"Reduced VOV tree", 0) == 1;
    const std::uint32_t budget = EnsureRouteCacheBudget(
        static_cast<std::uint32_t>(ini.Int(L"Preferences", L"CacheMaxPercent", 40)));
    if (graph.adapter_ && graph.adapter_.get() != adapter.get()) {
        graph.adapter_->DetachGraph(&graph);
    }
    graph.adapter_ = adapter;
    if (adapter) {
        adapter->AttachGraph(&graph);
    }

    auto openIndex = [&](IndexFile& index, const std::wstring& name) {
        std::wstring file;
        if (!ResolveMapFileName(folder, name, file)) {
            return false;
        }
        return inContainer ? index.OpenInContainer(file.c_str()) : index.Open(file.c_str());
    };
    const std::wstring objectToSegment = ini.String(kGeneral, L"O2SFsr");
    if (!objectToSegment.empty()) {
        if (!openIndex(graph.objectToSegment_, objectToSegment)) {
            return Fail(RoutingError::ObjectIndexOpen);
        }
        graph.objectToSegmentState_ = 1;
    }
    const std::wstring segmentToObject = ini.String(kGeneral, L"S2OFsr");
    if (!segmentToObject.empty()) {
        const std::uint16_t types[2] = {kIdKeyType, kIdKeyType};
        if (!openIndex(graph.segmentToObject_, segmentToObject) ||
            !graph.segmentToObject_.HasKeyTypes(types, 2)) {
            return Fail(RoutingError::SegmentIndexOpen);
        }
        ReadLinkObjects(graph.segmentToObject_, graph.linkObjects_);
    }
    const bool expand = ini.Int(kGeneral, L"DeFrag", 0) != 0;
    if (format != 0) {
        return Fail(RoutingError::Format);
    }
    if (maps <= 0 || maps > 3) {
        return Fail(RoutingError::SectionCount);
    }
    const std::wstring crossingToStreet = ini.String(kGeneral, L"C2VOV");
    if (!crossingToStreet.empty()) {
        if (reduced) {
            return false;
        }
        std::wstring file;
        if (!ResolveMapFileName(folder, crossingToStreet, file)) {
            return Fail(RoutingError::BadFileName);
        }
        graph.crossingToStreet_ = CreateRouteDataStream(file.c_str(), 0, inContainer);
    }

    graph.count_ = static_cast<std::uint16_t>(maps);
    for (int i = 0; i < maps; ++i) {
        const std::wstring section = L"Map " + std::to_wstring(i);
        RoutePageFileParameters p;
        const std::wstring name = ini.String(section.c_str(), L"Name");
        const std::wstring index = ini.String(section.c_str(), L"Index");
        if (name.empty()) {
            // No page file named: the section cannot be opened (not a name that escapes).
            graph.count_ = static_cast<std::uint16_t>(i);
            return Fail(RoutingError::SectionOpen);
        }
        if (!ResolveMapFileName(folder, name, p.pageFilePath) ||
            (!index.empty() && !ResolveMapFileName(folder, index, p.indexFilePath))) {
            graph.count_ = static_cast<std::uint16_t>(i);
            return Fail(RoutingError::BadFileName);
        }
        p.pageSize = static_cast<std::uint32_t>(ini.Int(section.c_str(), L"Page Size", 0));
        p.crossings = static_cast<std::uint32_t>(ini.Int(section.c_str(), L"Crossings", 0));
        p.separated = ini.Int(section.c_str(), L"Separated", 0) != 0;
        p.endPosition =
            RecordPos{static_cast<std::uint16_t>(ini.Int(section.c_str(), L"Last page", 0)),
                      static_cast<std::uint16_t>(ini.Int(section.c_str(), L"Last offset", 0))};
        p.bounds = GeoRectF{static_cast<float>(ini.Double(section.c_str(), L"x1")),
                            static_cast<float>(ini.Double(section.c_str(), L"y1")),
                            static_cast<float>(ini.Double(section.c_str(), L"x2")),
                            static_cast<float>(ini.Double(section.c_str(), L"y2"))};
        p.mode = 0;
        p.useSfs = inContainer;
        p.additionalStreetAttributes = graph.streetAttributes_;
        p.expand = expand;
        p.skipIndexB = i == 0 && graph.crossingToStreet_ != nullptr;
        p.reducedTree = reduced && p.pageSize < 32768;
        const std::uint32_t share =
            SectionShare(budget, static_cast<std::uint16_t>(i), false, false);
        const std::uint64_t fileKilobytes =
            (static_cast<std::uint64_t>(p.endPosition.page) + 1) * p.pageSize / 1024;
        std::unique_ptr<RoutePageFile> file;
        if (share >= fileKilobytes) {
            file.reset(new (std::nothrow) LoadedRoutePageFile(adapter));
        } else {
            file.reset(new (std::nothrow) RoutePageFile(adapter));
        }
        if (!file || !file->Open(p)) {
            graph.sections_[static_cast<std::size_t>(i)] = std::move(file);
            return Fail(RoutingError::SectionOpen);
        }
        file->SetCacheBudget(share);
        graph.optimizationStart_[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(ini.Int(section.c_str(), L"Optimization start", -1));
        graph.sections_[static_cast<std::size_t>(i)] = std::move(file);
    }
    // One speed-override slot per page of each section.
    std::vector<std::uint32_t> pages;
    for (int i = 0; i < maps; ++i) {
        pages.push_back(static_cast<std::uint32_t>(
                            graph.sections_[static_cast<std::size_t>(i)]->EndPosition().page) +
                        1);
    }
    graph.speeds_.Build(pages);
    return true;
}
