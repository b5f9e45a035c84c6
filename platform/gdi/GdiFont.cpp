// Fonts: fontconfig finds the face file, FreeType loads and renders it.

#include "platform/gdi/detail/GdiFont.h"

#include "platform/gdi/Gdi.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cwctype>
#include <string>

using platform::gdi::GdiFont;

namespace {

// One FreeType library for the process; faces are made and freed under its lock.
std::mutex libraryLock;
// Initialised once, on first use. A failure is kept as null, which Create tests before it opens a
// face.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Each character is encoded by itself in one to three bytes; U+00E9 becomes C3 A9.
std::string Utf8(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text) {
        const auto c = static_cast<char32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The family fontconfig is asked for.
std::string Family(const LOGFONTW& logFont) {
    // One element longer than the field and zeroed, so a name that fills lfFaceName still ends in
    // 0.
    WCHAR face[LF_FACESIZE + 1] = {};
    std::copy_n(logFont.lfFaceName, LF_FACESIZE, face);
    std::wstring name(face);
    std::wstring upper = name;
    // The upper-case copy serves only the comparison; any other face goes to fontconfig as it was
    // spelled.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    if (upper == L"ARIAL" || upper == L"TAHOMA" || upper == L"MS SANS SERIF" ||
        upper == L"MICROSOFT SANS SERIF")
        return "Liberation Sans";
    if (!name.empty())
        return Utf8(name.c_str());
    // Reached only without a face name. The mask drops the pitch bits and leaves the family.
    switch (logFont.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    default:
        return "sans-serif";
    }
}

// The file of the best match, or empty.
std::string FindFile(const LOGFONTW& logFont) {
    // Called for every lookup, so that one made after EndFontLookup starts fontconfig again.
    FcInit();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(Family(logFont).c_str()));
    // Weight has two steps here: 700 and above asks for bold, and 600 still gets regular.
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        logFont.lfWeight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, logFont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // fontconfig expects both substitutions before FcFontMatch; they fill in the configured
    // aliases and the defaults the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied into file before the match is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// The device's default text height.
constexpr int kDefaultPixels = 12;

} // namespace

void platform::EndFontLookup() {
    FcFini();
}

// Null when no file is found, the library did not start or the face cannot be opened. The font is
// declared before the guard, so leaving the function releases libraryLock first; the destructor
// takes that same lock when face_ is set.
std::shared_ptr<GdiFont> GdiFont::Create(const LOGFONTW& logFont) {
    const std::string file = FindFile(logFont);
    if (file.empty())
        return nullptr;
    std::shared_ptr<GdiFont> font(new GdiFont(logFont));
    std::lock_guard<std::mutex> guard(libraryLock);
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, file.c_str(), 0, &face) != 0)
        return nullptr;
    font->face_ = face;
    const LONG height = logFont.lfHeight;
    FT_UInt pixels = kDefaultPixels;
    if (height < 0) {
        // A negative height is the em size itself, so -12 asks for 12 pixels.
        pixels = static_cast<FT_UInt>(-height);
    } else if (height > 0) {
        // A cell height: the em is the part of it the face's ascender and descender leave.
        const long cell = face->ascender - face->descender;
        // With 2048 units per em, ascender 1854 and descender -434 the cell is 2288 units, so a
        // height of 20 gives 20 * 2048 / 2288 = 17 pixels.
        pixels = cell > 0 ? static_cast<FT_UInt>(height * face->units_per_EM / cell) : height;
    }
    // Width 0 means the same as the height. A small cell height can round down to 0, hence the
    // minimum of 1.
    FT_Set_Pixel_Sizes(face, 0, std::max<FT_UInt>(pixels, 1));
    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType's metrics are in 64ths of a pixel and are rounded up: 736 (11.5 pixels) gives 12.
    // The descender is negative below the baseline, so it is negated first.
    font->metrics_.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    font->metrics_.descent = static_cast<int>((-metrics.descender + 63) >> 6);
    // Rounding ascent and descent up can take them past the line height, so the difference is held
    // at 0 or more.
    font->metrics_.externalLeading =
        std::max(0, static_cast<int>(metrics.height >> 6) - font->metrics_.Height());
    return font;
}

// Built on the first call and shared from then on; a null result is kept as well.
std::shared_ptr<GdiFont> GdiFont::Default() {
    static const std::shared_ptr<GdiFont> font = [] {
        LOGFONTW logFont{};
        logFont.lfHeight = -kDefaultPixels;
        logFont.lfPitchAndFamily = FF_SWISS;
        return Create(logFont);
    }();
    return font;
}

// face_ is still null when Create gave up early. Freeing a face changes the library they all
// share, so it needs libraryLock.
GdiFont::~GdiFont() {
    if (face_ != nullptr) {
        std::lock_guard<std::mutex> guard(libraryLock);
        FT_Done_Face(static_cast<FT_Face>(face_));
    }
}

// lock_ covers both the cache and the face, whose single glyph slot each load overwrites. A
// character that fails to load counts as 0 wide and is not kept, so it is tried again next time.
int GdiFont::Advance(WCHAR character) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto kept = advances_.find(character);
    if (kept != advances_.end())
        return kept->second;
    auto face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, static_cast<FT_ULong>(character), FT_LOAD_DEFAULT) != 0)
        return 0;
    // Rounded to the nearest pixel from 64ths: 480 (7.5 pixels) gives (480 + 32) >> 6 = 8.
    const int advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    advances_.emplace(character, advance);
    return advance;
}

// Takes no lock itself although it changes glyphs_ and the face's glyph slot, so callers must keep
// other use of this font out meanwhile.
bool GdiFont::LoadGlyph(WCHAR character, Glyph& glyph) const {
    const auto kept = glyphs_.find(character);
    if (kept != glyphs_.end()) {
        glyph = kept->second.glyph;
        // The kept record still has the pointer into FreeType's buffer, which later loads reuse,
        // so it is replaced by the entry's own copy.
        glyph.bits = kept->second.bits.empty() ? nullptr : kept->second.bits.data();
        return kept->second.loaded;
    }
    auto face = static_cast<FT_Face>(face_);
    if (FT_Load_Char(face, static_cast<FT_ULong>(character),
                     FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    // Readers of the bits expect one bit per pixel, so a bitmap in another mode is refused.
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.pitch = slot->bitmap.pitch;
    glyph.bits = slot->bitmap.buffer;
    // A blank such as the space has no buffer but width 0, and still counts as loaded.
    const bool loaded = glyph.bits != nullptr || glyph.width == 0;
    // Rows stored bottom-up (a negative pitch) are rare enough to load each time.
    if (glyph.pitch >= 0) {
        KeptGlyph& entry = glyphs_[character];
        entry.loaded = loaded;
        entry.glyph = glyph;
        if (glyph.bits != nullptr)
            entry.bits.assign(glyph.bits, glyph.bits + static_cast<std::size_t>(glyph.pitch) *
                                                           static_cast<std::size_t>(glyph.rows));
        // From here the bits no longer depend on the glyph slot. With a negative pitch they still
        // point into it and last only until the face's next load.
        glyph.bits = entry.bits.empty() ? nullptr : entry.bits.data();
    }
    return loaded;
}
