#include "extcomp/egml/comps/egml/code/egml_screen.h"

#include "extcomp/egml/comps/egml/code/detail/egml_report.h"
#include "extcomp/egml/comps/egml/code/egml_bitmapa8.h"
#include "extcomp/egml/comps/egml/code/egml_bitmaprgb32.h"
#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "extcomp/egml/comps/egml/code/egml_texture.h"

#include <new>

namespace {

constexpr char reportSource[] = "egml_screen";
constexpr char creationSource[] = "egml";

// The block in which the textured fill keeps its computed frame (nine 16.16 values).
struct TextureFrameBlock {
    eGML_Fixed values[9];
};

} // namespace

eGML_Screen::eGML_Screen(eGML_Instance* owningInstance, std::uint32_t w, std::uint32_t h)
    : eGML_Bitmap(nullptr, w, h, false), renderStates(this), instance(owningInstance) {
    owner = this;
}

eGML_Screen::~eGML_Screen() {
    for (eGML_Bitmap*& buffer : buffers) {
        if (buffer != nullptr)
            buffer->Release();
        buffer = nullptr;
    }
    delete reinterpret_cast<TextureFrameBlock*>(renderStates.value[eGML_RenderStates::TextureData]);
}

bool eGML_Screen::FinishCommon(std::uint32_t newFormat, std::uint32_t count, bool ext,
                               void* const* memory) {
    {
        const char* reportSource = creationSource;
        // More buffers than the table holds would be written past its end: refused.
        if (!EGML_ASSERT(count < MaxBuffers, "too many screenbuffers"))
            return false;
    }
    format = newFormat;
    bufferCount = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        void* memoryOfBuffer = memory != nullptr ? memory[i] : nullptr;
        buffers[i] = CreateBitmap(newFormat, width, height, ext, memoryOfBuffer);
        if (buffers[i] == nullptr) {
            const char* reportSource = creationSource;
            EGML_ERROR("Failed to create screenbuffer %d (%dx%d)", static_cast<int>(i),
                       static_cast<int>(width), static_cast<int>(height));
            return false;
        }
    }
    drawIndex = 0;
    displayIndex = count > 0 ? count - 1 : 0;
    if (count > 0) {
        pitch = buffers[0]->pitch;
        SyncFromBuffer(buffers[0]);
    }
    renderStates.SetStateByte(eGML_RenderStates::TextureDataValid, 0);
    TextureFrameBlock* block = new (std::nothrow) TextureFrameBlock{};
    if (block == nullptr)
        return false;
    renderStates.value[eGML_RenderStates::TextureData] = reinterpret_cast<eGML_StateValue>(block);
    return true;
}

eGML_Screen* eGML_Screen::FinishOwnBuffers(eGML_Screen* screen, bool present, std::uint32_t format,
                                           std::uint32_t bufferCount, std::uint32_t bitsPerPixel) {
    const char* reportSource = creationSource;
    if (!EGML_ASSERT(screen != nullptr, "failed to create screen. out of memory."))
        return nullptr;
    if (bitsPerPixel == 0)
        bitsPerPixel = format == eGML_FormatRGB32 ? 32 : format == eGML_FormatA8 ? 8 : 0;
    EGML_ASSERT(bitsPerPixel != 0, "no suitable videomode found");
    screen->present = present ? 1 : 0;
    if (!screen->FinishCommon(format, bufferCount, false, nullptr)) {
        screen->Release();
        return nullptr;
    }
    return screen;
}

eGML_Screen* eGML_Screen::FinishOverBuffers(eGML_Screen* screen, std::uint32_t format,
                                            std::uint32_t bufferCount, void* const* buffers,
                                            bool external) {
    const char* reportSource = creationSource;
    if (!EGML_ASSERT(screen != nullptr, "failed to create screen. out of memory."))
        return nullptr;
    screen->present = 1;
    if (!screen->FinishCommon(format, bufferCount, external, buffers)) {
        screen->Release();
        return nullptr;
    }
    return screen;
}

bool eGML_Screen::CheckIndex(std::uint32_t index) {
    return EGML_ASSERT(index < bufferCount, "illegal bufferindex %d", static_cast<int>(index));
}

void* eGML_Screen::Lock() {
    eGML_Bitmap* buffer = GetDrawBuffer();
    if (buffer == nullptr)
        return nullptr;
    buffer->Lock();
    SyncFromBuffer(buffer);
    return pixels;
}

void eGML_Screen::Unlock(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    if (eGML_Bitmap* buffer = GetDrawBuffer()) {
        buffer->Unlock(a, b, c, d);
        SyncFromBuffer(buffer);
    }
}

void eGML_Screen::Blit(eGML_Bitmap* source, std::int32_t w, std::int32_t h, std::int32_t sx,
                       std::int32_t sy, std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                       std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->Blit(source, w, h, sx, sy, dx, dy, flags, alpha);
}

void eGML_Screen::BlitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t w, std::int32_t h,
                            std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy,
                            std::uint32_t flags, std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->BlitAlpha(source, mask, w, h, sx, sy, dx, dy, flags, alpha);
}

void eGML_Screen::BlitColor(eGML_Bitmap* mask, std::int32_t w, std::int32_t h, std::int32_t sx,
                            std::int32_t sy, std::int32_t dx, std::int32_t dy, std::uint32_t colour,
                            std::uint32_t flags, std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->BlitColor(mask, w, h, sx, sy, dx, dy, colour, flags, alpha);
}

void eGML_Screen::DrawLine(const eGML_Vector2& p0, const eGML_Vector2& p1, std::uint32_t colour,
                           std::uint32_t flags, eGML_Fixed width0, eGML_Fixed width1) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawLine(p0, p1, colour, flags, width0, width1);
}

void eGML_Screen::DrawPolygon(const eGML_Vector2* points, std::uint32_t count, std::uint32_t colour,
                              std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawPolygon(points, count, colour, flags);
}

void eGML_Screen::DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed size, std::uint32_t colour,
                          std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawDot(x, y, size, colour, flags);
}

void eGML_Screen::Clear(std::uint32_t colour) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->Clear(colour);
}

void eGML_Screen::FillRect(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                           std::uint32_t colour, std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->FillRect(w, h, x, y, colour, flags);
}

void eGML_Screen::SetClipRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    eGML_Bitmap::SetClipRect(x0, y0, x1, y1);
    for (std::uint32_t i = 0; i < bufferCount; ++i)
        buffers[i]->SetClipRect(x0, y0, x1, y1);
}

void eGML_Screen::SetHint(std::uint32_t hint, std::uint32_t value) {
    for (std::uint32_t i = 0; i < bufferCount; ++i)
        buffers[i]->SetHint(hint, value);
}

std::uint32_t eGML_Screen::QueryHint(std::uint32_t hint) {
    eGML_Bitmap* buffer = GetDrawBuffer();
    return buffer != nullptr ? buffer->QueryHint(hint) : 0;
}

std::uint32_t eGML_Screen::ColorFromRGB(std::uint32_t rgb) {
    eGML_Bitmap* buffer = GetDrawBuffer();
    return buffer != nullptr ? buffer->ColorFromRGB(rgb) : 0;
}

std::uint32_t eGML_Screen::MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    eGML_Bitmap* buffer = GetDrawBuffer();
    return buffer != nullptr ? buffer->MakeColor(red, green, blue) : 0;
}

void eGML_Screen::SetProjection(eGML_Fixed aspectValue, const eGML_Fixed* scaleValue,
                                const eGML_Fixed* offsetValue, eGML_Fixed nearValue,
                                eGML_Fixed farValue, eGML_Fixed fovValue) {
    eGML_Bitmap::SetProjection(aspectValue, scaleValue, offsetValue, nearValue, farValue, fovValue);
    for (std::uint32_t i = 0; i < bufferCount; ++i)
        buffers[i]->SetProjection(aspectValue, scaleValue, offsetValue, nearValue, farValue,
                                  fovValue);
}

void eGML_Screen::DrawText(const char* text, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawText(text, x, y, colour);
}

void eGML_Screen::SetViewport(std::uint32_t w, std::uint32_t h, eGML_Fixed nearValue,
                              eGML_Fixed farValue, eGML_Fixed fovX, eGML_Fixed fovY) {
    eGML_Bitmap::SetViewport(w, h, nearValue, farValue, fovX, fovY);
    for (std::uint32_t i = 0; i < bufferCount; ++i)
        buffers[i]->SetViewport(w, h, nearValue, farValue, fovX, fovY);
}

eGML_Bitmap* eGML_Screen::CreateBitmap(std::uint32_t newFormat, std::uint32_t w, std::uint32_t h,
                                       bool ext, void* buffer) {
    eGML_Bitmap* bitmap = nullptr;
    if (newFormat == eGML_FormatRGB32)
        bitmap = new (std::nothrow) eGML_BitmapRGB32(this, w, h, ext, buffer);
    else if (newFormat == eGML_FormatA8)
        bitmap = new (std::nothrow) eGML_BitmapA8(this, w, h, ext, buffer);
    if (bitmap != nullptr && bitmap->pixels == nullptr && w != 0 && h != 0) {
        bitmap->Release();
        return nullptr;
    }
    return bitmap;
}

eGML_Bitmap* eGML_Screen::GetDrawBuffer() {
    return drawIndex < bufferCount ? buffers[drawIndex] : nullptr;
}

eGML_Bitmap* eGML_Screen::GetDisplayBuffer() {
    return displayIndex < bufferCount ? buffers[displayIndex] : nullptr;
}

eGML_Bitmap* eGML_Screen::GetBuffer(std::uint32_t index) {
    if (!CheckIndex(index))
        return nullptr;
    return buffers[index];
}

void eGML_Screen::SetDisplayBuffer(std::uint32_t index) {
    if (!CheckIndex(index))
        return;
    displayIndex = index;
    if (present == 0)
        ShowDisplayBuffer();
}

void eGML_Screen::SetDrawBuffer(std::uint32_t index) {
    if (!CheckIndex(index))
        return;
    drawIndex = index;
    SyncFromBuffer(buffers[index]);
}

void eGML_Screen::Flip() {
    if (bufferCount == 0)
        return;
    drawIndex = drawIndex + 1 >= bufferCount ? 0 : drawIndex + 1;
    displayIndex = displayIndex + 1 >= bufferCount ? 0 : displayIndex + 1;
    SetDisplayBuffer(displayIndex);
    SyncFromBuffer(buffers[drawIndex]);
}

void eGML_Screen::SyncFromBuffer(eGML_Bitmap* buffer) {
    if (buffer == nullptr)
        return;
    pixels = buffer->pixels;
    pitch = buffer->pitch;
    locked = buffer->locked;
}

void eGML_Screen::DrawPrimitive(eGML_Primitive* primitive, const eGML_Matrix3* m,
                                const eGML_Vector3* t, std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawPrimitive(primitive, m, t, flags);
}

void eGML_Screen::DrawPrimitive2D(eGML_Primitive* primitive, const eGML_Matrix2* n,
                                  const eGML_Vector2* t, std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawPrimitive2D(primitive, n, t, flags);
}

void eGML_Screen::DrawPrimitiveScreen(eGML_Primitive* primitive, std::uint32_t flags) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->DrawPrimitiveScreen(primitive, flags);
}

eGML_Primitive* eGML_Screen::CreatePrimitive(std::uint32_t vertexFlags, std::uint32_t vertexCount) {
    if (vertexCount > 0xFFFF)
        return nullptr;
    auto* primitive = new (std::nothrow)
        eGML_Primitive(this, vertexFlags, static_cast<std::uint16_t>(vertexCount));
    if (primitive != nullptr && vertexCount != 0 &&
        primitive->arrays[eGML_Primitive::Coordinates] == nullptr) {
        primitive->Release();
        return nullptr;
    }
    return primitive;
}

void eGML_Screen::Stretchblit(eGML_Bitmap* source, std::int32_t sw, std::int32_t sh,
                              std::int32_t sx, std::int32_t sy, std::int32_t dw, std::int32_t dh,
                              std::int32_t dx, std::int32_t dy, std::uint32_t flags,
                              std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->Stretchblit(source, sw, sh, sx, sy, dw, dh, dx, dy, flags, alpha);
}

void eGML_Screen::StretchblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sw,
                                   std::int32_t sh, std::int32_t sx, std::int32_t sy,
                                   std::int32_t dw, std::int32_t dh, std::int32_t dx,
                                   std::int32_t dy, std::uint32_t flags, std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->StretchblitAlpha(source, mask, sw, sh, sx, sy, dw, dh, dx, dy, flags, alpha);
}

void eGML_Screen::StretchblitColor(eGML_Bitmap* mask, std::int32_t sw, std::int32_t sh,
                                   std::int32_t sx, std::int32_t sy, std::int32_t dw,
                                   std::int32_t dh, std::int32_t dx, std::int32_t dy,
                                   std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) {
    if (eGML_Bitmap* buffer = GetDrawBuffer())
        buffer->StretchblitColor(mask, sw, sh, sx, sy, dw, dh, dx, dy, colour, flags, alpha);
}

eGML_Texture* eGML_Screen::CreateTexture(std::uint32_t newFormat, std::uint32_t w, std::uint32_t h,
                                         std::uint32_t extraLevels) {
    auto* texture = new (std::nothrow) eGML_Texture(this, newFormat, w, h, extraLevels);
    if (texture != nullptr && !texture->IsValid()) {
        texture->Release();
        return nullptr;
    }
    return texture;
}
