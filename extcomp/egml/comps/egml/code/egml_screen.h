#pragma once
// A render target with up to eight buffers of one pixel format. Drawing goes to the draw
// buffer; the screen keeps the render states that every bitmap it creates reads.

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"

#include <cstdint>

class eGML_Texture;

class eGML_Screen : public eGML_Bitmap {
public:
    // Screens have fewer buffers than this.
    static constexpr std::uint32_t MaxBuffers = 8;

    eGML_Screen(eGML_Instance* instance, std::uint32_t width, std::uint32_t height);
    ~eGML_Screen() override;

    // The second construction step, once the screen's class is complete (buffers are made
    // by the virtual CreateBitmap). Both answer the screen, or null after releasing it
    // when it cannot be completed.
    static eGML_Screen* FinishOwnBuffers(eGML_Screen* screen, bool present, std::uint32_t format,
                                         std::uint32_t bufferCount, std::uint32_t bitsPerPixel);
    static eGML_Screen* FinishOverBuffers(eGML_Screen* screen, std::uint32_t format,
                                          std::uint32_t bufferCount, void* const* buffers,
                                          bool external);

    void* Lock() override;
    void Unlock(std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0,
                std::uint32_t d = 0) override;
    void Blit(eGML_Bitmap* source, std::int32_t width, std::int32_t height, std::int32_t sourceX,
              std::int32_t sourceY, std::int32_t destX, std::int32_t destY, std::uint32_t flags,
              std::uint8_t alpha) override;
    void BlitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t width, std::int32_t height,
                   std::int32_t sourceX, std::int32_t sourceY, std::int32_t destX,
                   std::int32_t destY, std::uint32_t flags, std::uint8_t alpha) override;
    void BlitColor(eGML_Bitmap* mask, std::int32_t width, std::int32_t height, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t destX, std::int32_t destY,
                   std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) override;
    void Stretchblit(eGML_Bitmap* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                     std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth,
                     std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                     std::uint32_t flags, std::uint8_t alpha) override;
    void StretchblitAlpha(eGML_Bitmap* source, eGML_Bitmap* mask, std::int32_t sourceWidth,
                          std::int32_t sourceHeight, std::int32_t sourceX, std::int32_t sourceY,
                          std::int32_t destWidth, std::int32_t destHeight, std::int32_t destX,
                          std::int32_t destY, std::uint32_t flags, std::uint8_t alpha) override;
    void StretchblitColor(eGML_Bitmap* mask, std::int32_t sourceWidth, std::int32_t sourceHeight,
                          std::int32_t sourceX, std::int32_t sourceY, std::int32_t destWidth,
                          std::int32_t destHeight, std::int32_t destX, std::int32_t destY,
                          std::uint32_t colour, std::uint32_t flags, std::uint8_t alpha) override;
    void DrawLine(const eGML_Vector2& p0, const eGML_Vector2& p1, std::uint32_t colour,
                  std::uint32_t flags, eGML_Fixed width0, eGML_Fixed width1) override;
    void DrawPolygon(const eGML_Vector2* points, std::uint32_t count, std::uint32_t colour,
                     std::uint32_t flags) override;
    void DrawPrimitive(eGML_Primitive* primitive, const eGML_Matrix3* m, const eGML_Vector3* t,
                       std::uint32_t flags) override;
    void DrawPrimitive2D(eGML_Primitive* primitive, const eGML_Matrix2* n, const eGML_Vector2* t,
                         std::uint32_t flags) override;
    void DrawPrimitiveScreen(eGML_Primitive* primitive, std::uint32_t flags) override;
    void DrawDot(eGML_Fixed x, eGML_Fixed y, eGML_Fixed size, std::uint32_t colour,
                 std::uint32_t flags) override;
    void Clear(std::uint32_t colour) override;
    void FillRect(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y,
                  std::uint32_t colour, std::uint32_t flags) override;
    void SetClipRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override;
    void SetHint(std::uint32_t hint, std::uint32_t value) override;
    std::uint32_t QueryHint(std::uint32_t hint) override;
    std::uint32_t ColorFromRGB(std::uint32_t rgb) override;
    std::uint32_t MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    void SetProjection(eGML_Fixed aspect, const eGML_Fixed* scale, const eGML_Fixed* offset,
                       eGML_Fixed nearZ, eGML_Fixed farZ, eGML_Fixed fov) override;
    void DrawText(const char* text, std::int32_t x, std::int32_t y, std::uint32_t colour) override;
    eGML_Screen* GetScreen() override { return this; }
    void SetViewport(std::uint32_t width, std::uint32_t height, eGML_Fixed nearZ, eGML_Fixed farZ,
                     eGML_Fixed fovX, eGML_Fixed fovY) override;

    // A bitmap owned by the caller: RGB32 for format 1, A8 for format 2, null otherwise
    // and when its pixel memory cannot be had.
    virtual eGML_Bitmap* CreateBitmap(std::uint32_t format, std::uint32_t width,
                                      std::uint32_t height, bool external, void* buffer);
    // A texture owned by the caller (released with its Release); null when it is not valid.
    virtual eGML_Texture* CreateTexture(std::uint32_t format, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t extraLevels);
    // A primitive owned by the caller (released with its Release); null when its memory
    // cannot be had.
    virtual eGML_Primitive* CreatePrimitive(std::uint32_t vertexFlags, std::uint32_t vertexCount);
    virtual eGML_Bitmap* GetDrawBuffer();
    virtual eGML_Bitmap* GetDisplayBuffer();
    // Null (reported) when the index is not a buffer's.
    virtual eGML_Bitmap* GetBuffer(std::uint32_t index);
    virtual void SetDisplayBuffer(std::uint32_t index);
    virtual void SetDrawBuffer(std::uint32_t index);
    // Both indices advance by one, wrapping at the buffer count.
    virtual void Flip();
    // Takes the buffer's pixel pointer, pitch and locked flag.
    virtual void SyncFromBuffer(eGML_Bitmap* buffer);

    std::uint32_t BufferCount() const { return bufferCount; }
    std::uint32_t DrawIndex() const { return drawIndex; }
    std::uint32_t DisplayIndex() const { return displayIndex; }
    eGML_Instance* Instance() const { return instance; }

    eGML_RenderStates renderStates;
    std::uint32_t present = 1;
    eGML_Bitmap* buffers[MaxBuffers] = {};
    std::uint32_t bufferCount = 0;
    std::uint32_t displayIndex = 0;
    std::uint32_t drawIndex = 0;
    eGML_Instance* instance;

protected:
    // Shows the display buffer (only screens on a window do).
    virtual void ShowDisplayBuffer() {}

private:
    bool CheckIndex(std::uint32_t index);
    bool FinishCommon(std::uint32_t format, std::uint32_t count, bool external,
                      void* const* buffers);
};
