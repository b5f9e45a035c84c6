#include "tests/support/routing/RouteTestFiles.h"

RoutePageFileParameters WriteRouteSection(const TempDeviceRoot& root, const std::wstring& folder,
                                          const RouteDataWriter::Section& section) {
    RouteDataWriter writer;
    writer.AddSection(section);
    writer.WriteTo(root, folder);
    RoutePageFileParameters p;
    p.pageFilePath = folder + L"\\" + section.name;
    p.indexFilePath = folder + L"\\" + section.indexName;
    p.crossings = section.files.crossings;
    p.endPosition = section.files.end;
    p.bounds = section.files.bounds;
    p.pageSize = section.files.pageSize;
    p.separated = section.separated;
    p.expand = section.compact;
    return p;
}

std::unique_ptr<RoutePageFile> OpenRoutePageFile(PageFileKind kind,
                                                 const RoutePageFileParameters& parameters,
                                                 MapLinkAdapterPtr adapter) {
    std::unique_ptr<RoutePageFile> file;
    if (kind == PageFileKind::Loaded) {
        file = std::make_unique<LoadedRoutePageFile>(std::move(adapter));
    } else {
        file = std::make_unique<RoutePageFile>(std::move(adapter));
        file->SetRetryWait([](DWORD) {});
    }
    if (!file->Open(parameters)) {
        return nullptr;
    }
    return file;
}
