#pragma once
// eGML, the system's software graphics library: 16.16 fixed point, the library instance,
// the library-wide tables and the diagnostics every eGML module reports through.

#include <cstddef>
#include <cstdint>

class eGML_Screen;

// ---------------------------------------------------------------------------
// Pixel formats and flags shared by the whole library.

constexpr std::uint32_t eGML_FormatRGB32 = 1;  // 4 bytes per pixel, 0x00RRGGBB
constexpr std::uint32_t eGML_FormatA8 = 2;     // 1 byte per pixel, alpha or grey
constexpr std::uint32_t eGML_FormatRGB565 = 4; // 2 bytes per pixel

// Blits: the rectangle is already clipped and lies inside both bitmaps.
constexpr std::uint32_t eGML_BlitClipped = 0x100000;
// Stretches and rotations: bilinear filtering.
constexpr std::uint32_t eGML_BlitBilinear = 0x40000;

// ---------------------------------------------------------------------------
// 16.16 fixed point: 0x10000 is 1.0. Products are 64-bit and keep the middle 32 bits,
// truncated; nothing is rounded.

using eGML_Fixed = std::int32_t;
constexpr eGML_Fixed eGML_FixedOne = 0x10000;

inline eGML_Fixed eGML_FixedMul(eGML_Fixed a, eGML_Fixed b) {
    return static_cast<eGML_Fixed>((static_cast<std::int64_t>(a) * b) >> 16);
}

// 16.16 degrees times this, shifted right by 16, give 16.16 radians.
constexpr std::int32_t eGML_DegreeToRadian = 1143;

struct eGML_Vector2 {
    eGML_Fixed x;
    eGML_Fixed y;
};

struct eGML_Vector3 {
    eGML_Fixed x;
    eGML_Fixed y;
    eGML_Fixed z;
};

struct eGML_Matrix2 {
    eGML_Fixed m[2][2];
};

// Row-major; a matrix transforms a column vector: p' = M p.
struct eGML_Matrix3 {
    eGML_Fixed m[3][3];

    // out = the transpose of in; in and out may be the same matrix.
    static void Transpose(const eGML_Matrix3& in, eGML_Matrix3& out);
    // out = Rx(ax) x (Ry(ay) x Rz(az)), angles in 16.16 radians.
    static void FromRotation(eGML_Matrix3& out, eGML_Fixed ax, eGML_Fixed ay, eGML_Fixed az);
};

struct Matrix3Fixed {
    // out = a x b, each product shifted on its own before the sum; out may be a or b.
    static void multiply(const eGML_Matrix3& a, eGML_Matrix3& out, const eGML_Matrix3& b);
};

// out = a - b, component by component.
void Vec3Sub(const eGML_Vector3& a, eGML_Vector3& out, const eGML_Vector3& b);

// Sine and cosine of a 16.16 angle in radians, from 8192-entry tables. The index is
// ((angle << 16) / 3291840) AND 8191, so a full turn of 411775 lands on entry 5.
eGML_Fixed eGML_FixedSin(eGML_Fixed angle);
eGML_Fixed eGML_FixedCos(eGML_Fixed angle);
// The table entries themselves: 65536 x sin (or cos) of 2 pi index / 8192, truncated.
eGML_Fixed eGML_SinTableEntry(std::uint32_t index);
eGML_Fixed eGML_CosTableEntry(std::uint32_t index);

constexpr eGML_Matrix3 eGML_Identity3 = {
    {{eGML_FixedOne, 0, 0}, {0, eGML_FixedOne, 0}, {0, 0, eGML_FixedOne}}};
constexpr eGML_Matrix3 eGML_Zero3x3 = {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
constexpr eGML_Vector3 eGML_ZeroVec3 = {0, 0, 0};
constexpr eGML_Vector3 eGML_UnitX3 = {eGML_FixedOne, 0, 0};
constexpr eGML_Vector3 eGML_UnitY3 = {0, eGML_FixedOne, 0};
constexpr eGML_Vector3 eGML_UnitZ3 = {0, 0, eGML_FixedOne};
constexpr eGML_Matrix2 eGML_Identity2 = {{{eGML_FixedOne, 0}, {0, eGML_FixedOne}}};
constexpr eGML_Matrix2 eGML_Zero2x2 = {{{0, 0}, {0, 0}}};
constexpr eGML_Vector2 eGML_ZeroVec2 = {0, 0};
constexpr eGML_Vector2 eGML_UnitX2 = {eGML_FixedOne, 0};
constexpr eGML_Vector2 eGML_UnitY2 = {0, eGML_FixedOne};

// ---------------------------------------------------------------------------
// Diagnostics. A report is one line on the debugger output (OutputDebugStringW); it never
// stops the program. Lines with a location read "<source>(<line>) <message>".

// Sets the location of the next report: the part of the path after its last '/', else
// after its last '\', else the whole path.
void eGML_SetLocation(const char* source, int line);
// Does nothing and answers true when condition holds; otherwise reports "Assert: " and
// the formatted message at the current location and answers false.
bool eGML_Assert(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Reports the formatted message at the current location.
void eGML_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports "DP: " and the formatted message, without a location.
void eGML_DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The sink: widens the text, appends a line feed and hands it to OutputDebugStringW.
void eGML_DebugOutput(const char* text);

// ---------------------------------------------------------------------------
// The library instance. Exactly one exists; eGML_GetInstance makes it on first use.

using eGML_ExtensionFunction = std::intptr_t (*)(std::intptr_t argument);

class eGML_Instance {
public:
    eGML_Instance(const eGML_Instance&) = delete;
    eGML_Instance& operator=(const eGML_Instance&) = delete;

    // A screen whose buffers use the given memory (never freed by eGML when external).
    virtual eGML_Screen* CreateScreenOverBuffers(std::uint32_t format, std::uint32_t width,
                                                 std::uint32_t height, std::uint32_t bufferCount,
                                                 void* const* buffers, bool external);
    // A screen that allocates its buffers; bitsPerPixel 0 chooses it from the format.
    virtual eGML_Screen* CreateScreen(bool present, std::uint32_t format, std::uint32_t width,
                                      std::uint32_t height, std::uint32_t bufferCount,
                                      std::uint32_t bitsPerPixel);
    virtual std::uint8_t QueryFlags() const { return flags_; }
    // The registered function's result, or 0 when the id is not registered.
    virtual std::intptr_t CallExtension(std::uint32_t id, std::intptr_t argument);
    // Pixel memory of a bitmap: width x height x 4 bytes for RGB32, width x height for A8,
    // null for an external buffer, any other format, or a size that does not fit memory.
    virtual void* AllocateBuffer(std::uint32_t format, bool external, std::uint32_t width,
                                 std::uint32_t height);
    virtual void FreeBuffer(void* buffer, bool external);
    virtual ~eGML_Instance();
    // False when the id is already registered (the first function stays).
    virtual bool RegisterExtension(std::uint32_t id, eGML_ExtensionFunction function);
    // Runs after construction with valid set; clearing valid refuses the instance.
    virtual void OnStartup();
    virtual void OnShutdown() {}

    bool IsValid() const { return valid_ != 0; }

protected:
    eGML_Instance();

    std::uint8_t flags_ = 0;
    std::uint8_t valid_ = 0;
    std::uint32_t startupWord_ = 0;

private:
    friend eGML_Instance* eGML_GetInstance();
    friend void eGML_ReleaseInstance();

    struct Extension {
        std::uint32_t id;
        eGML_ExtensionFunction function;
        Extension* next;
    };
    void ClearExtensions();

    Extension* extensions_ = nullptr;
};

// Adds one use and answers the instance, creating it (and the library-wide tables) when
// there is none; null when it cannot be created.
eGML_Instance* eGML_GetInstance();
// Drops one use; the last one frees the tables and deletes the instance.
void eGML_ReleaseInstance();
// The current instance without taking a use (null when there is none).
eGML_Instance* eGML_CurrentInstance();

// Library-wide tables, built when the instance is created.
// Gamma 2.2: entry i = ((i + 1) / 256)^(1 / 2.2) x 256 + 0.5, truncated, in 0..255.
const std::uint8_t* eGML_GammaTable();
// Coverage of 0..30 samples as alpha: (i x 255) / 30.
const std::uint8_t* eGML_CoverageTable();
