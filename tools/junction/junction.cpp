// junction: the junction picture of every advice along a route, as PNG files, to be looked at
// beside the route.
//
//   junction <route data settings (.rd) | map container (.map)> <lon>,<lat> <lon>,<lat> <folder>
//
// The route runs from the first position to the second, each placed on the nearest crossing
// of the network. Advice N's picture is <folder>/NN.png (96 x 96 pixels, in the schematic
// view's default style), and when a second manoeuvre follows closely its picture is
// <folder>/NN-second.png; one line per advice names the list text, the picture's item type
// and exit angle. The exit status is 0 when the pictures were written, 1 when the route or a
// file failed, 2 for bad arguments.

#include "extcomp/egml/comps/egml/code/egml_pocket/DibSurface.h"
#include "guidance/CreateAdviceBuilder.h"
#include "navlib/SchematicDrawing.h"
#include "navlib/SchematicViewDrawerImpl.h"
#include "tools/png/Rgb565Png.h"
#include "tools/route/MapRoute.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 96;

int Usage() {
    std::fprintf(stderr, "usage: junction <route data (.rd) | map container (.map)> <lon>,<lat> "
                         "<lon>,<lat> <folder>\n");
    return 2;
}

bool ParsePosition(const char* text, GeoPointF& out) {
    char* end = nullptr;
    out.x = std::strtof(text, &end);
    if (end == text || *end != ',')
        return false;
    const char* second = end + 1;
    out.y = std::strtof(second, &end);
    return end != second && *end == '\0';
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

// One picture over the view's grey, written as a PNG.
bool WritePicture(SchematicDrawing& drawing, bool second, const fs::path& file,
                  std::string& error) {
    DibSurfacePtr view;
    CreateDibSurface(view, nullptr, kSize, kSize);
    if (!view) {
        error = "no drawing surface";
        return false;
    }
    HDC dc = view->GetMemoryDC();
    HBRUSH grey = CreateSolidBrush(SchematicViewDrawerImpl::kBackground);
    const RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    if (second)
        drawing.drawSecond(dc, 0, 0, kSize, kSize);
    else
        drawing.drawMain(dc, 0, 0, kSize, kSize);
    const auto* pixels = static_cast<const std::uint16_t*>(view->Bits());
    const int stride = view->GetWidth();
    return WriteRgb565Png(
        file.string(), kSize, kSize,
        [&](int x, int y) { return pixels[static_cast<std::size_t>(y * stride + x)]; }, error);
}

} // namespace

int main(int argc, char** argv) {
    GeoPointF from{0.0f, 0.0f};
    GeoPointF to{0.0f, 0.0f};
    if (argc != 5 || !ParsePosition(argv[2], from) || !ParsePosition(argv[3], to))
        return Usage();
    const fs::path folder = argv[4];
    MapRoute map;
    std::string error;
    if (!map.Open(argv[1], error)) {
        std::fprintf(stderr, "junction: %s\n", error.c_str());
        return 1;
    }
    std::int32_t leg = 0;
    const RouteResult result = map.Calculate({from, to}, false, leg);
    if (result.code != RoutingEngine::kCalculated) {
        std::fprintf(stderr, "junction: no route: %s\n", MapRoute::ResultText(result.code));
        return 1;
    }
    AdviceBuilderPtr builder = CreateAdviceBuilder({}, result, L"", AdviceParameters{3, 1, 0, 0});
    SchematicDrawingPtr drawing;
    CreateSchematicDrawing(drawing, SIZE{kSize, kSize}, SIZE{kSize, kSize});
    if (!builder || !drawing) {
        std::fprintf(stderr, "junction: the route gives no advices\n");
        return 1;
    }
    const SchematicStyle style = SchematicViewDrawerImpl::DefaultStyle();
    drawing->setStyles(style, style);
    std::error_code ec;
    fs::create_directories(folder, ec);
    int n = 0;
    for (AdvicePtr advice = builder->nextAdvice(); advice && advice->getFlag();
         advice->nextIndex()) {
        const AdviceSentencePtr sentence = advice->buildOutput();
        if (!sentence)
            continue;
        ++n;
        drawing->setSentence(sentence);
        char name[32];
        std::snprintf(name, sizeof(name), "%02d", n);
        const std::vector<AdviceItemPtr> items = sentence->getAdviceItems();
        const AdviceItem* item = items.empty() ? nullptr : items.front().get();
        std::printf("%s  %s  type %d exit %.0f  at %d m\n", name,
                    Narrow(sentence->getListText()).c_str(), item != nullptr ? item->type : -1,
                    item != nullptr ? item->exitAngle : 0.0f, sentence->getManoeuvreDistance());
        const fs::path file = folder / (std::string(name) + ".png");
        if (!WritePicture(*drawing, false, file, error)) {
            std::fprintf(stderr, "junction: %s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
        if (sentence->hasFollowing() && items.size() >= 2) {
            const fs::path secondFile = folder / (std::string(name) + "-second.png");
            if (!WritePicture(*drawing, true, secondFile, error)) {
                std::fprintf(stderr, "junction: %s: %s\n", secondFile.string().c_str(),
                             error.c_str());
                return 1;
            }
        }
    }
    std::printf("junction: %d advices, pictures in %s\n", n, folder.string().c_str());
    return 0;
}
