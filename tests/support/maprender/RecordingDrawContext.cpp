#include "tests/support/maprender/RecordingDrawContext.h"

#include "extcomp/egml/comps/egml/code/egml_primitive.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/StyledLineDrawer.h"

#include <cstring>

RecordingDrawContext::RecordingDrawContext(int width, int height, DrawStyleSet* set, float s)
    : projection(width, height), scale(s), width_(width), height_(height), set_(set) {
    CreateDibSurface(surface_, nullptr, width, height);
}

RecordingDrawContext::~RecordingDrawContext() {
    EndFrame();
}

void RecordingDrawContext::BeginFrame(std::uint32_t background) {
    if (surface_.IsEmpty() || locked_)
        return;
    eGML_Screen* screen = surface_->GetScreen();
    screen->Lock();
    locked_ = true;
    screen->FillRect(width_, height_, 0, 0, StyledLineDrawer::SurfaceColour(*screen, background),
                     0);
}

void RecordingDrawContext::EndFrame() {
    if (!locked_)
        return;
    surface_->GetScreen()->Unlock();
    locked_ = false;
}

std::uint16_t RecordingDrawContext::Pixel(int x, int y) const {
    std::uint16_t value = 0;
    const auto* row = static_cast<const std::uint8_t*>(surface_->Bits()) +
                      std::size_t(y) * std::size_t(surface_->GetWidth()) * 2;
    std::memcpy(&value, row + std::size_t(x) * 2, 2);
    return value;
}

eGML_Bitmap* RecordingDrawContext::GetSurface() {
    if (withoutSurface_ || surface_.IsEmpty())
        return nullptr;
    return surface_->GetScreen();
}

void RecordingDrawContext::DrawPrimitive(eGML_Primitive& primitive, std::uint32_t flags,
                                         bool perspective) {
    PrimitiveCall call;
    call.flags = flags;
    call.perspective = perspective;
    eGML_Bitmap* surface = GetSurface();
    if (surface != nullptr && surface->States() != nullptr) {
        call.colour =
            static_cast<std::uint32_t>(surface->States()->GetState(eGML_RenderStates::Colour));
        call.lineWidth =
            static_cast<eGML_Fixed>(surface->States()->GetState(eGML_RenderStates::LineWidth));
    }
    const auto* v =
        static_cast<const eGML_Vector2*>(primitive.GetArray(eGML_Primitive::Coordinates));
    if (v != nullptr)
        call.vertices.assign(v, v + primitive.GetCount(eGML_Primitive::Coordinates));
    primitives.push_back(std::move(call));
    if (surface == nullptr)
        return;
    if (perspective)
        surface->DrawPrimitive(&primitive, nullptr, nullptr, flags);
    else
        surface->DrawPrimitiveScreen(&primitive, flags);
}

void RecordingDrawContext::DrawLineLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                         std::uint32_t count, std::uint16_t code) {
    labels.push_back({LabelKind::Line, nameRef, {points, points + count}, code, 0, nullptr, 0, 0});
}

void RecordingDrawContext::DrawPointLabel(std::uint32_t nameRef, ScreenPoint point,
                                          std::uint16_t code, const FontEntry* font,
                                          std::uint32_t textColour, std::uint32_t secondColour) {
    labels.push_back({LabelKind::Point, nameRef, {point}, code, 0, font, textColour, secondColour});
}

void RecordingDrawContext::DrawRoadLabel(std::uint32_t nameRef, const ScreenPoint* points,
                                         std::uint32_t count, std::uint16_t direction,
                                         std::uint16_t code) {
    labels.push_back(
        {LabelKind::Road, nameRef, {points, points + count}, code, direction, nullptr, 0, 0});
}

void RecordingDrawContext::FlushPass(std::uint32_t pass) {
    batcher_.Flush(*this, pass);
    if (set_ != nullptr)
        set_->ResetLineCache();
}
