// Font creation, text measuring and DrawTextW.

#include "platform/gdi/Gdi.h"

#include "platform/gdi/detail/DeviceContext.h"
#include "platform/gdi/detail/GdiFont.h"
#include "platform/gdi/detail/GdiState.h"
#include "platform/gdi/detail/TextTarget.h"

#include <algorithm>
#include <string>
#include <vector>

using platform::gdi::DeviceContext;
using platform::gdi::FindObject;
using platform::gdi::GdiBitmap;
using platform::gdi::GdiFont;
using platform::gdi::GdiState;
using platform::gdi::TakeTextTarget;
using platform::gdi::TextTarget;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Sums the advances of the characters. DrawTextW moves its pen by the same advances, so measured
// and drawn widths agree.
int Width(const GdiFont& font, const std::wstring& text) {
    int width = 0;
    for (WCHAR c : text)
        width += font.Advance(c);
    return width;
}

// Without DT_NOPREFIX a single '&' is dropped and "&&" stands for '&'.
std::wstring StripPrefixes(const std::wstring& text) {
    std::wstring out;
    // "A && B&c" becomes "A & Bc": the pair yields one '&' and is skipped as a whole, the single
    // one vanishes. A lone '&' at the end is dropped too.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == L'&') {
            out += L'&';
            ++i;
        }
    }
    return out;
}

// Splits the text into the lines DrawTextW shows.
std::vector<std::wstring> Lines(const GdiFont& font, const std::wstring& text, UINT format,
                                int maxWidth) {
    std::vector<std::wstring> paragraphs;
    // A single line keeps its line break characters as ordinary characters and is never wrapped,
    // even with DT_WORDBREAK.
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::wstring current;
        for (size_t i = 0; i < text.size(); ++i) {
            // The '\r' of a "\r\n" pair is skipped and the '\n' ends the line, so the pair breaks
            // once; a lone '\r' or '\n' also breaks.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                continue;
            if (text[i] == L'\n' || text[i] == L'\r') {
                paragraphs.push_back(current);
                current.clear();
            } else {
                current += text[i];
            }
        }
        // Pushed even when empty, so "a\n" gives two lines and an empty text one, and both count
        // towards the height.
        paragraphs.push_back(current);
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE))
        return paragraphs;
    std::vector<std::wstring> lines;
    for (const std::wstring& paragraph : paragraphs) {
        std::wstring line;
        size_t i = 0;
        // The loop below doesn't run for an empty paragraph, so its blank line has to be added
        // here.
        if (paragraph.empty())
            lines.push_back(L"");
        while (i < paragraph.size()) {
            // The next word with the spaces before it.
            size_t end = i;
            while (end < paragraph.size() && paragraph[end] == L' ')
                ++end;
            while (end < paragraph.size() && paragraph[end] != L' ')
                ++end;
            const std::wstring word = paragraph.substr(i, end - i);
            // Wrapping takes place between words only. The check for an empty line lets a word
            // wider than maxWidth stand whole on a line of its own.
            if (!line.empty() && Width(font, line + word) > maxWidth) {
                lines.push_back(line);
                // The spaces at the break go with it.
                size_t start = word.find_first_not_of(L' ');
                // If "ab cd" doesn't fit, "ab" is pushed and " cd" starts the next line as "cd". A
                // piece made of spaces alone leaves the line empty, and so adds no line at the
                // paragraph's end.
                line = start == std::wstring::npos ? L"" : word.substr(start);
            } else {
                line += word;
            }
            i = end;
        }
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (logFont == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The font is built before the lock is taken; the lock covers just its entry into the handle
    // table.
    std::shared_ptr<GdiFont> font = GdiFont::Create(*logFont);
    if (!font)
        return nullptr;
    Lock lock(GdiState::Instance().Mutex());
    return static_cast<HFONT>(GdiState::Instance().Insert(std::move(font)));
}

int SetBkMode(HDC dc, int mode) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    // 0 is the failure answer and differs from both valid modes, so callers can tell it from a
    // previous mode. A bad mode leaves the DC unchanged.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = context->backgroundMode;
    context->backgroundMode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    Lock lock(GdiState::Instance().Mutex());
    auto context = FindObject<DeviceContext>(dc);
    return context ? context->backgroundMode : 0;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    TextTarget target;
    if (text == nullptr || size == nullptr || !TakeTextTarget(dc, target))
        return FALSE;
    // A negative count means the text ends at its terminating null; otherwise exactly count
    // characters are read. Line breaks aren't interpreted here, so the height is that of one line.
    const std::wstring string = count < 0 ? std::wstring(text) : std::wstring(text, count);
    *size = SIZE{Width(*target.font, string), target.font->Metrics().Height()};
    return TRUE;
}

// Splits the text into lines, then either measures them for DT_CALCRECT or draws them from top to
// bottom. Returns the height of all lines, including those clipped away, or 0 on failure.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    TextTarget target;
    if (text == nullptr || rect == nullptr || !TakeTextTarget(dc, target))
        return 0;
    std::wstring string = count < 0 ? std::wstring(text) : std::wstring(text, count);
    if (!(format & DT_NOPREFIX))
        string = StripPrefixes(string);
    const GdiFont& font = *target.font;
    const platform::gdi::FontMetrics metrics = font.Metrics();
    const int lineHeight =
        metrics.Height() + ((format & DT_EXTERNALLEADING) ? metrics.externalLeading : 0);
    const std::vector<std::wstring> lines =
        Lines(font, string, format, std::max<LONG>(rect->right - rect->left, 0));
    const int height = lineHeight * static_cast<int>(lines.size());

    // Measuring changes only the right and bottom edges and draws nothing. The new width is that
    // of the widest line, which can exceed the old one when a single word is too long to wrap.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::wstring& line : lines)
            widest = std::max(widest, Width(font, line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    // Vertical alignment applies to single lines only. In a rectangle 20 high, a 16-pixel line
    // centred by DT_VCENTER starts 2 below the top; in one 10 high it starts 3 above it.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    GdiBitmap& bitmap = *target.bitmap;
    const std::uint32_t ink = bitmap.FromColor(target.textColour);
    const std::uint32_t paper = bitmap.FromColor(target.backgroundColour);
    const bool clip = !(format & DT_NOCLIP);
    // The rectangle is in the DC's coordinates, whereas the bitmap and visible area need the
    // origin added. DT_NOCLIP lifts the rectangle test alone; the surface's limits still hold.
    auto inside = [&](int x, int y) {
        if (clip && (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom))
            return false;
        return bitmap.Contains(x + target.origin.x, y + target.origin.y) &&
               target.visible.Contains(x + target.origin.x, y + target.origin.y);
    };
    for (const std::wstring& line : lines) {
        const int width = Width(font, line);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        // The line's background goes down before its glyphs, which would otherwise be painted
        // over. It spans the measured width, not the whole rectangle.
        if (target.backgroundMode == OPAQUE)
            for (int y = top; y < top + lineHeight; ++y)
                for (int px = x; px < x + width; ++px)
                    if (inside(px, y))
                        bitmap.Set(px + target.origin.x, y + target.origin.y, paper);
        // Glyphs are placed by their baseline, which lies the font's ascent below the top of the
        // line.
        const int baseline = top + metrics.ascent;
        for (WCHAR c : line) {
            font.DrawGlyph(c, x, baseline, [&](int px, int py) {
                if (inside(px, py))
                    bitmap.Set(px + target.origin.x, py + target.origin.y, ink);
            });
            x += font.Advance(c);
        }
        top += lineHeight;
    }
    return height;
}
