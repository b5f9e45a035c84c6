#pragma once
// The abstract render target of eGML and the render-state block its screen owns. Every
// pixel surface (RGB565, RGB32, A8, texture levels, screens) is an eGML_Bitmap.

#include "extcomp/egml/comps/egml/code/egml.h"

#include <cstdint>

class eGML_Bitmap;
class eGML_Primitive;

// A render state holds a 32-bit value or a pointer (the texture, the texture frame block),
// so it is pointer-sized.
using eGML_StateValue = std::uintptr_t;

// The 31 render states a screen owns; every bitmap the screen creates reads them through
// its owner. A callback runs when a state's stored value changes.
class eGML_RenderStates {
public:
    static constexpr int Count = 31;
    using Callback = void (*)(eGML_RenderStates* block, int state, const eGML_StateValue* value);

    // States with a meaning in this library.
    enum : int {
        Colour = 0,
        ConstantAlpha = 2,
        AlphaBlend = 3,
        LineWidth = 4,
        PointSize = 5,
        ProjectionScaleX = 6,
        Culling = 7,
        Texturing = 8,
        TextureMode = 9,
        TextureFrameFirst = 10,
        TextureFrameLast = 18,
        Texture = 19,
        TextureBlend = 20,
        LineFlag = 22,
        ReciprocalSource = 23,
        TextureDataValid = 28,
        TextureData = 29,
        Reciprocal = 30,
    };

    explicit eGML_RenderStates(eGML_Screen* screen);

    // Stores the value and calls the state's callback when it differs from the stored one.
    void SetState(int state, eGML_StateValue value);
    // The same on the low byte only.
    void SetStateByte(int state, std::uint8_t value);
    eGML_StateValue GetState(int state) const { return value[state]; }
    // The state's value in the block of the bitmap's owner; null without an owner.
    static eGML_StateValue* StatePointer(const eGML_Bitmap* bitmap, int state);

    eGML_Screen* screen;
    eGML_StateValue value[Count];
    Callback callback[Count];
};

class eGML_Bitmap {
public:
    eGML_Bitmap(const eGML_Bitmap&) = delete;
    eGML_Bitmap& operator=(const eGML_Bitmap&) = delete;

    // Deletes the bitmap.
    virtual void Release();
    virtual void* Lock() = 0;
    virtual void Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                        std::uint32_t d = 0) = 0;
    virtual void Blit(eGML_Bitmap* source, std::int32_t width, std::int32_t height,
                      std::int32_t sourceX, std::int32_t sourceY, std::int32_t destX,
                      std::int32_t destY, std::uint32_t flags, std::uint8_t alpha);
    virtual void BlitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t width,
                           std::int32_t height, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t destX, std::int32_t destY, std::uint32_t flags,
                           std::uint8_t alpha);
    virtual void BlitColor(eGML_Bitmap* mask, std::int32_t width, std::int32_t height,
                           std::int32_t sourceX, std::int32_t sourceY, std::int32_t destX,
                           std::int32_t destY, std::uint32_t colour, std::uint32_t flags,
                           std::uint8_t alpha);
    virtual void Stretchblit(eGML_Bitmap* source, std::int32_t sourceWidth,
                             std::int32_t sourceHeight, std::int32_t sourceX, std::int32_t sourceY,
                             std::int32_t destWidth, std::int32_t destHeight, std::int32_t destX,
                             std::int32_t destY, std::uint32_t flags, std::uint8_t alpha);
    virtual void StretchblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sourceWidth,
                                  std::int32_t sourceHeight, std::int32_t sourceX,
                                  std::int32_t sourceY, std::int32_t destWidth,
                                  std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                                  std::uint32_t flags, std::uint8_t alpha);
    virtual void StretchblitColor(eGML_Bitmap* mask, std::int32_t sourceWidth,
                                  std::int32_t sourceHeight, std::int32_t sourceX,
                                  std::int32_t sourceY, std::int32_t destWidth,
                                  std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                                  std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha);
    virtual void DrawLine(const eGML_Vector2& p0, const eGML_Vector2& p1, std::uint32_t colour,
                          std::uint32_t flags, eGML_Fixed width0, eGML_Fixed width1) = 0;
    virtual void DrawPolygon(const eGML_Vector2* points, std::uint32_t count, std::uint32_t colour,
                             std::uint32_t flags) = 0;
    // The primitive pipeline: transformed by m and t (raw when m is null) and projected
    // with the perspective projection.
    virtual void DrawPrimitive(eGML_Primitive* primitive, const eGML_Matrix3* m,
                               const eGML_Vector3* t, std::uint32_t flags);
    // 2D primitives transformed by n and t (raw when n is null), without perspective.
    virtual void DrawPrimitive2D(eGML_Primitive* primitive, const eGML_Matrix2* n,
                                 const eGML_Vector2* t, std::uint32_t flags);
    // The transformed array when the primitive has one, else its raw coordinates;
    // perspective for 3D primitives only.
    virtual void DrawPrimitiveScreen(eGML_Primitive* primitive, std::uint32_t flags);
    virtual void DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed size, std::uint32_t colour,
                         std::uint32_t flags);
    virtual void Clear(std::uint32_t colour) = 0;
    virtual void FillRect(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                          std::uint32_t colour, std::uint32_t flags) = 0;
    virtual void SetClipRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    virtual void SetHint(std::uint32_t hint, std::uint32_t value);
    virtual std::uint32_t QueryHint(std::uint32_t hint);
    virtual std::uint32_t ColorFromRGB(std::uint32_t rgb);
    virtual std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    virtual void SetProjection(eGML_Fixed aspect, const eGML_Fixed* scale, const eGML_Fixed* offset,
                               eGML_Fixed nearZ, eGML_Fixed farZ, eGML_Fixed fov);
    // Text of 8-bit characters with the built-in font; colour is 0x00RRGGBB.
    virtual void DrawText(const char* text, std::int32_t x, std::int32_t y, std::uint32_t colour);
    virtual void MeasureText(const char* text, std::int32_t startX, std::int32_t ignored,
                             std::int32_t* width, std::int32_t* height);
    virtual eGML_Screen* GetScreen();
    virtual void SetViewport(std::uint32_t width, std::uint32_t height, eGML_Fixed nearZ,
                             eGML_Fixed farZ, eGML_Fixed fovX, eGML_Fixed fovY);
    virtual ~eGML_Bitmap();
    // Draws one glyph of the built-in font; answers its advance in pixels.
    virtual std::int32_t DrawGlyph(int character, std::int32_t x, std::int32_t y,
                                   std::uint32_t colour);
    virtual void DrawPolygonEx(const void* points, std::uint32_t count, std::uint32_t stride,
                               std::uint32_t flags, std::uint32_t colour);

    // Clips a rectangle to the clip rectangle; false when nothing is left.
    static bool ClipRect(const eGML_Bitmap* bitmap, std::int32_t* width, std::int32_t* height,
                         std::int32_t* x, std::int32_t* y);
    // Clips a blit rectangle to the destination's clip rectangle and to the source's size;
    // false, with width and height 0, when nothing is left.
    static bool ClipBlit(const eGML_Bitmap* dest, const eGML_Bitmap* source, std::int32_t* width,
                         std::int32_t* height, std::int32_t* sourceX, std::int32_t* sourceY,
                         std::int32_t* destX, std::int32_t* destY);
    // Perspective projection of one point; false (scale 1.0 before the near plane, 0 beyond
    // the far plane) when it lies outside the near-far range.
    static bool ProjectPoint(const eGML_Bitmap* bitmap, const eGML_Vector3& point,
                             eGML_Vector2* result, eGML_Fixed* scale);

    // The owner's render states, or null without an owner.
    eGML_RenderStates* States() const;

    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    eGML_Screen* owner = nullptr;
    std::uint8_t* pixels = nullptr;
    std::uint32_t pitch = 0;
    std::uint8_t locked = 0;
    std::uint8_t external = 0;
    eGML_Matrix3 projection = eGML_Zero3x3;
    struct Clip {
        std::int32_t x0, y0, x1, y1;
    } clip = {0, 0, -1, -1};
    eGML_Fixed aspect = eGML_FixedOne;
    eGML_Fixed nearZ = 2 * eGML_FixedOne;
    eGML_Fixed farZ = 5000 * eGML_FixedOne;
    eGML_Fixed fov = 90 * eGML_FixedOne;
    eGML_Fixed offset[2] = {0, 0};
    eGML_Fixed scale[2] = {eGML_FixedOne, eGML_FixedOne};
    eGML_Fixed centre[2] = {0, 0};

protected:
    eGML_Bitmap(eGML_Screen* owner, std::uint32_t width, std::uint32_t height, bool external);

private:
    void UpdateProjection(eGML_Fixed tanX, eGML_Fixed tanY);
};
