#include "navlib/detail/WorkbookRecords.h"

#include <algorithm>

namespace workbook {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

std::vector<std::uint8_t> DecodeHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes(hex.size() / 2, 0);
    for (std::size_t i = 0; i < 2 * bytes.size(); ++i) {
        const char c = hex[i];
        int value = DigitValue(c);
        if (value < 0) {
            if (IsLetter(c))
                break;
            value = 0;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] | (i % 2 == 0 ? value << 4 : value));
    }
    return bytes;
}

const std::vector<std::string_view>& LeadingRecords() {
    static const std::vector<std::string_view> records = {
        // BOF: BIFF5 workbook globals, build 0x113d, year 0x07ca.
        "09080800000505003d11ca07",
        // WINDOW1: position 0, 105, size 13215 x 7005, one selected tab, tab ratio 600.
        "3d001200000069009f335d1b38000000000001005802",
        // FONT 0: 10 pt Arial, weight 400 (the byte before the name is 0x37 here only).
        "31001400c8000000ff7f900100000000003705417269616c",
        // FONT 1: attributes 1, weight 700.
        "31001400c8000100ff7fbc0200000000000005417269616c",
        // FONT 2: attributes 2, weight 400.
        "31001400c8000200ff7f900100000000000005417269616c",
        // FONT 3: attributes 3, weight 700.
        "31001400c8000300ff7fbc0200000000000005417269616c",
        // FONT 4: as font 0.
        "31001400c8000000ff7f900100000000000005417269616c",
        // XF 0: style, font 0.
        "e000100000000000f5ff2000c020000000000000",
        // XF 1: style, font 1.
        "e000100001000000f5ff20f4c020000000000000",
        // XF 2: style, font 1.
        "e000100001000000f5ff20f4c020000000000000",
        // XF 3: style, font 2.
        "e000100002000000f5ff20f4c020000000000000",
        // XF 4: style, font 2.
        "e000100002000000f5ff20f4c020000000000000",
        // XF 5: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 6: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 7: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 8: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 9: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 10: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 11: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 12: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 13: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 14: style, font 0.
        "e000100000000000f5ff20f4c020000000000000",
        // XF 15: the format of every cell.
        "e00010000000000001002000c020000000000000",
        // STYLE.
        "9300040000000000",
        // BOUNDSHEET: the worksheet at offset 503 (0x1f7), visible, "Sheet1".
        "85000d00f7010000000006536865657431",
        // EOF of the globals.
        "0a000000",
        // BOF: BIFF5 worksheet.
        "09080800000510003d11ca07",
        // INDEX: first row 0, row limit 1, no cell blocks.
        "0b020c00000000000000010000000000",
        // DIMENSIONS: one row and one column, whatever the content.
        "00000a0000000100000001000000",
    };
    return records;
}

const std::vector<std::string_view>& TrailingRecords() {
    static const std::vector<std::string_view> records = {
        // WINDOW2: options 0x06b6, top row 0, left column 0.
        "3e020a00b6060000000000000000",
        // EOF of the worksheet.
        "0a000000",
    };
    return records;
}

std::vector<std::uint8_t> LabelRecord(std::uint16_t row, std::uint16_t column,
                                      std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxCellLength);
    std::vector<std::uint8_t> record;
    record.reserve(12 + n);
    PutWord(record, 0x0204);
    PutWord(record, static_cast<std::uint16_t>(8 + n));
    PutWord(record, row);
    PutWord(record, column);
    PutWord(record, kCellFormat);
    PutWord(record, static_cast<std::uint16_t>(n));
    record.insert(record.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
    return record;
}

} // namespace workbook
