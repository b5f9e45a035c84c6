#include "extcomp/egml/comps/egml/code/egml.h"

#include "extcomp/egml/comps/egml/code/detail/egml_font.h"
#include "extcomp/egml/comps/egml/code/detail/egml_scratch.h"
#include "extcomp/egml/comps/egml/code/egml_pocket/egml_pocket.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "platform/kernel/Kernel.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// ---------------------------------------------------------------------------
// Fixed-point maths.

namespace {

constexpr int TrigEntries = 8192;
constexpr std::int64_t TrigDivisor = 3291840;

struct TrigTables {
    eGML_Fixed sine[TrigEntries];
    eGML_Fixed cosine[TrigEntries];
};

const TrigTables& Trig() {
    static const TrigTables tables = [] {
        TrigTables t{};
        const double pi = std::acos(-1.0);
        for (int i = 0; i < TrigEntries; ++i) {
            double angle = 2.0 * pi * i / TrigEntries;
            t.sine[i] = static_cast<eGML_Fixed>(65536.0 * std::sin(angle));
            t.cosine[i] = static_cast<eGML_Fixed>(65536.0 * std::cos(angle));
        }
        return t;
    }();
    return tables;
}

int TrigIndex(eGML_Fixed angle) {
    std::int64_t wide = static_cast<std::int64_t>(angle) * 65536;
    return static_cast<int>((wide / TrigDivisor) & (TrigEntries - 1));
}

} // namespace

eGML_Fixed eGML_FixedSin(eGML_Fixed angle) {
    return Trig().sine[TrigIndex(angle)];
}
eGML_Fixed eGML_FixedCos(eGML_Fixed angle) {
    return Trig().cosine[TrigIndex(angle)];
}
eGML_Fixed eGML_SinTableEntry(std::uint32_t index) {
    return Trig().sine[index & 8191];
}
eGML_Fixed eGML_CosTableEntry(std::uint32_t index) {
    return Trig().cosine[index & 8191];
}

void Matrix3Fixed::multiply(const eGML_Matrix3& a, eGML_Matrix3& out, const eGML_Matrix3& b) {
    eGML_Matrix3 result;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            eGML_Fixed sum = 0;
            for (int k = 0; k < 3; ++k)
                sum = static_cast<eGML_Fixed>(
                    static_cast<std::uint32_t>(sum) +
                    static_cast<std::uint32_t>(eGML_FixedMul(a.m[i][k], b.m[k][j])));
            result.m[i][j] = sum;
        }
    }
    out = result;
}

void eGML_Matrix3::Transpose(const eGML_Matrix3& in, eGML_Matrix3& out) {
    eGML_Matrix3 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = in.m[j][i];
    out = result;
}

void eGML_Matrix3::FromRotation(eGML_Matrix3& out, eGML_Fixed ax, eGML_Fixed ay, eGML_Fixed az) {
    const eGML_Fixed cx = eGML_FixedCos(ax), sx = eGML_FixedSin(ax);
    const eGML_Fixed cy = eGML_FixedCos(ay), sy = eGML_FixedSin(ay);
    const eGML_Fixed cz = eGML_FixedCos(az), sz = eGML_FixedSin(az);
    const eGML_Fixed one = eGML_FixedOne;
    const eGML_Matrix3 rx = {{{one, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
    const eGML_Matrix3 ry = {{{cy, 0, sy}, {0, one, 0}, {-sy, 0, cy}}};
    const eGML_Matrix3 rz = {{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, one}}};
    eGML_Matrix3 yz;
    Matrix3Fixed::multiply(ry, yz, rz);
    Matrix3Fixed::multiply(rx, out, yz);
}

void Vec3Sub(const eGML_Vector3& a, eGML_Vector3& out, const eGML_Vector3& b) {
    out.x =
        static_cast<eGML_Fixed>(static_cast<std::uint32_t>(a.x) - static_cast<std::uint32_t>(b.x));
    out.y =
        static_cast<eGML_Fixed>(static_cast<std::uint32_t>(a.y) - static_cast<std::uint32_t>(b.y));
    out.z =
        static_cast<eGML_Fixed>(static_cast<std::uint32_t>(a.z) - static_cast<std::uint32_t>(b.z));
}

// ---------------------------------------------------------------------------
// Diagnostics. Messages are formatted with bounds into two library-wide buffers; a longer
// message is cut at the buffer's end.

namespace {

char messageBuffer[512];
char lineBuffer[768];
const char* locationSource = "";
int locationLine = 0;

const char* BaseName(const char* path) {
    if (path == nullptr)
        return "";
    if (const char* slash = std::strrchr(path, '/'))
        return slash + 1;
    if (const char* backslash = std::strrchr(path, '\\'))
        return backslash + 1;
    return path;
}

void Report(const char* prefix, bool withLocation, const char* format, va_list args) {
    int used = std::snprintf(messageBuffer, sizeof(messageBuffer), "%s", prefix);
    if (used < 0)
        used = 0;
    if (static_cast<std::size_t>(used) < sizeof(messageBuffer))
        std::vsnprintf(messageBuffer + used, sizeof(messageBuffer) - used, format, args);
    if (withLocation)
        std::snprintf(lineBuffer, sizeof(lineBuffer), "%s(%d) %s\n", BaseName(locationSource),
                      locationLine, messageBuffer);
    else
        std::snprintf(lineBuffer, sizeof(lineBuffer), "%s\n", messageBuffer);
    eGML_DebugOutput(lineBuffer);
}

} // namespace

void eGML_SetLocation(const char* source, int line) {
    locationSource = source != nullptr ? source : "";
    locationLine = line;
}

bool eGML_Assert(bool condition, const char* format, ...) {
    if (condition)
        return true;
    va_list args;
    va_start(args, format);
    Report("Assert: ", true, format, args);
    va_end(args);
    return false;
}

void eGML_Error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report("", true, format, args);
    va_end(args);
}

void eGML_DebugPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Report("DP: ", false, format, args);
    va_end(args);
}

void eGML_DebugOutput(const char* text) {
    // Each 8-bit character widens to the wide character of the same code.
    wchar_t wide[sizeof(lineBuffer) + 2];
    std::size_t n = 0;
    for (; text != nullptr && text[n] != '\0' && n < sizeof(lineBuffer); ++n)
        wide[n] = static_cast<wchar_t>(static_cast<unsigned char>(text[n]));
    wide[n++] = L'\n';
    wide[n] = L'\0';
    OutputDebugStringW(wide);
}

// ---------------------------------------------------------------------------
// Library-wide state.

namespace {

constexpr char reportSource[] = "egml";
constexpr eGML_Fixed gamma22 = 144179;

eGML_Instance* instance = nullptr;
std::uint32_t useCount = 0;
std::uint8_t gammaTable[256];
std::uint8_t coverageTable[31];
eGML_LibraryScratch scratch;

void BuildGammaTable(eGML_Fixed gamma) {
    const float exponent = 1.0f / (static_cast<float>(gamma) / 65536.0f);
    for (int i = 0; i < 256; ++i) {
        float value = std::pow(static_cast<float>(i + 1) / 256.0f, exponent) * 256.0f + 0.5f;
        int entry = static_cast<int>(value);
        gammaTable[i] = static_cast<std::uint8_t>(entry < 0 ? 0 : entry > 255 ? 255 : entry);
    }
}

void BuildCoverageTable() {
    for (int i = 0; i <= 30; ++i)
        coverageTable[i] = static_cast<std::uint8_t>((i * 255) / 30);
}

void FreeLibraryData() {
    scratch.Free();
    eGML_LibraryFont().Free();
}

} // namespace

bool eGML_LibraryScratch::Create() {
    for (auto& a : transform)
        if (a.Reserve(16) == nullptr)
            return false;
    for (auto& a : clipPoints)
        if (a.Reserve(16) == nullptr)
            return false;
    return true;
}

void eGML_LibraryScratch::Free() {
    for (auto& a : transform)
        a.Free();
    for (auto& a : clipPoints)
        a.Free();
    grownPoints.Free();
    plainEdges.Free();
    chainStarts.Free();
    activeNodes.Free();
    aaEdges.Free();
    aaBuckets.Free();
    flatPoints.Free();
    gathered.Free();
    depthClipped.Free();
}

eGML_LibraryScratch& eGML_Scratch() {
    return scratch;
}

const std::uint8_t* eGML_GammaTable() {
    return gammaTable;
}
const std::uint8_t* eGML_CoverageTable() {
    return coverageTable;
}

eGML_Instance::eGML_Instance() {
    // Only eGML_GetInstance constructs, and only while there is no instance; a second one
    // is reported and never replaces the first.
    eGML_SetLocation(reportSource, __LINE__);
    if (eGML_Assert(instance == nullptr, "only one eGML Instance can exist"))
        instance = this;
}

eGML_Instance::~eGML_Instance() {
    ClearExtensions();
    if (instance == this)
        instance = nullptr;
}

void eGML_Instance::OnStartup() {
    startupWord_ = 0;
}

void eGML_Instance::ClearExtensions() {
    while (extensions_ != nullptr) {
        Extension* next = extensions_->next;
        delete extensions_;
        extensions_ = next;
    }
}

bool eGML_Instance::RegisterExtension(std::uint32_t id, eGML_ExtensionFunction function) {
    for (Extension* e = extensions_; e != nullptr; e = e->next)
        if (e->id == id)
            return false;
    Extension* node = new (std::nothrow) Extension{id, function, extensions_};
    if (node == nullptr)
        return false;
    extensions_ = node;
    return true;
}

std::intptr_t eGML_Instance::CallExtension(std::uint32_t id, std::intptr_t argument) {
    for (Extension* e = extensions_; e != nullptr; e = e->next)
        if (e->id == id)
            return e->function != nullptr ? e->function(argument) : 0;
    return 0;
}

void* eGML_Instance::AllocateBuffer(std::uint32_t format, bool external, std::uint32_t width,
                                    std::uint32_t height) {
    if (external)
        return nullptr;
    std::size_t bytesPerPixel = format == eGML_FormatRGB32 ? 4 : format == eGML_FormatA8 ? 1 : 0;
    if (bytesPerPixel == 0)
        return nullptr;
    std::uint64_t bytes = static_cast<std::uint64_t>(width) * height * bytesPerPixel;
    if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() / 2)
        return nullptr;
    return std::malloc(static_cast<std::size_t>(bytes));
}

void eGML_Instance::FreeBuffer(void* buffer, bool external) {
    if (buffer != nullptr && !external)
        std::free(buffer);
}

eGML_Screen* eGML_Instance::CreateScreen(bool present, std::uint32_t format, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t bufferCount,
                                         std::uint32_t bitsPerPixel) {
    eGML_Screen* screen = new (std::nothrow) eGML_Screen(this, width, height);
    return eGML_Screen::FinishOwnBuffers(screen, present, format, bufferCount, bitsPerPixel);
}

eGML_Screen* eGML_Instance::CreateScreenOverBuffers(std::uint32_t format, std::uint32_t width,
                                                    std::uint32_t height, std::uint32_t bufferCount,
                                                    void* const* buffers, bool external) {
    eGML_Screen* screen = new (std::nothrow) eGML_Screen(this, width, height);
    return eGML_Screen::FinishOverBuffers(screen, format, bufferCount, buffers, external);
}

eGML_Instance* eGML_CurrentInstance() {
    return instance;
}

eGML_Instance* eGML_GetInstance() {
    if (instance != nullptr) {
        ++useCount;
        return instance;
    }
    eGML_Instance* created = new (std::nothrow) eGML_PocketInstance();
    eGML_SetLocation(reportSource, __LINE__);
    if (!eGML_Assert(created != nullptr && instance == created, "can not create eGML instance")) {
        delete created;
        return nullptr;
    }
    created->valid_ = 1;
    created->OnStartup();
    if (created->valid_ == 0) {
        delete created;
        return nullptr;
    }
    created->ClearExtensions();
    BuildGammaTable(gamma22);
    if (!eGML_LibraryFont().Build() || !scratch.Create()) {
        FreeLibraryData();
        delete created;
        return nullptr;
    }
    BuildCoverageTable();
    useCount = 1;
    return instance;
}

void eGML_ReleaseInstance() {
    if (useCount == 0)
        return;
    if (--useCount > 0 || instance == nullptr)
        return;
    FreeLibraryData();
    eGML_Instance* ending = instance;
    ending->OnShutdown();
    delete ending;
    instance = nullptr;
}
