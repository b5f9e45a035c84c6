#include "platform/gdi/detail/GdiState.h"

#include "platform/gdi/detail/GdiBitmap.h"
#include "platform/gdi/detail/GdiBrush.h"
#include "platform/gdi/detail/GdiPen.h"

namespace platform::gdi {

namespace {
// GDI handles lie apart from kernel handles and window handles, step by 4 and are never
// reused. The stock brushes take the first values, in the order of their numbers, then the
// default bitmap, then the stock pens in the order of theirs.
constexpr UINT_PTR kFirstHandle = 0x20000000;
constexpr UINT_PTR kHandleStep = 4;

constexpr COLORREF kStockBrushColours[] = {RGB(255, 255, 255), RGB(192, 192, 192),
                                           RGB(128, 128, 128), RGB(64, 64, 64),
                                           RGB(0, 0, 0),       RGB(0, 0, 0)};
// The stock pens follow the brushes and the default bitmap.
constexpr std::size_t kFirstStockPen = NULL_BRUSH + 2;
constexpr int kDefaultScreenWidth = 240;
constexpr int kDefaultScreenHeight = 320;
} // namespace

GdiState& GdiState::Instance() {
    // Never destroyed: threads still drawing at exit may use it.
    static GdiState* state = new GdiState;
    return *state;
}

GdiState::GdiState() {
    int index = 0;
    for (COLORREF colour : kStockBrushColours) {
        auto brush = std::make_shared<GdiBrush>(colour, index == NULL_BRUSH);
        brush->stock = true;
        Insert(brush);
        ++index;
    }
    defaultBitmap_ = std::make_shared<GdiBitmap>(1, 1, PixelFormat::Mono, false, true);
    defaultBitmap_->stock = true;
    Insert(defaultBitmap_);
    for (COLORREF colour : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)}) {
        auto pen = std::make_shared<GdiPen>(colour, 0, objects_.size() == kFirstStockPen + 2);
        pen->stock = true;
        Insert(pen);
    }
    screen_ = std::make_shared<GdiBitmap>(kDefaultScreenWidth, kDefaultScreenHeight,
                                          PixelFormat::Rgb565, false, true);
    screen_->CountWrites();
}

void GdiState::SetScreen(std::shared_ptr<GdiBitmap> screen) {
    screen_ = std::move(screen);
    screen_->CountWrites();
}

void* GdiState::Insert(std::shared_ptr<GdiObject> object) {
    const UINT_PTR value = kFirstHandle + kHandleStep * next_++;
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<GdiObject> GdiState::Find(const void* handle) const {
    auto it = objects_.find(reinterpret_cast<UINT_PTR>(handle));
    return it == objects_.end() ? nullptr : it->second;
}

std::shared_ptr<GdiObject> GdiState::Remove(const void* handle) {
    auto it = objects_.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == objects_.end())
        return nullptr;
    std::shared_ptr<GdiObject> object = std::move(it->second);
    objects_.erase(it);
    return object;
}

void* GdiState::StockHandle(int index) const {
    return reinterpret_cast<void*>(kFirstHandle + kHandleStep * static_cast<UINT_PTR>(index));
}

void* GdiState::StockPenHandle(int index) const {
    return StockHandle(static_cast<int>(kFirstStockPen) + index - WHITE_PEN);
}

void* GdiState::DefaultBitmapHandle() const {
    return StockHandle(NULL_BRUSH + 1);
}

} // namespace platform::gdi
