#pragma once
// The part every record of a style file shares: the object type code it styles and its
// scale limits. Each kind adds its own fields and reads and writes them after this part.

#include "framework/storage/FileStream.h"

#include <cstdint>

class StyleRecord {
public:
    static constexpr std::uint16_t NoCode = 0xFFFF;

    virtual ~StyleRecord() = default;

    // Values of a record made for a list entry the editor fills in.
    virtual void SetDefaults() { Percent = 100; }
    virtual bool IsFont() const { return false; }

    // The common fields of this file version; a stored DetailScale of 0 becomes half of
    // MaxScale.
    bool ReadCommon(FileStream& stream, std::uint32_t version);
    bool WriteCommon(FileStream& stream, std::uint32_t version) const;

    std::uint16_t Code = NoCode;
    std::int16_t Tag = 0;
    std::uint16_t Percent = 0xFFFF;
    float MaxScale = 0.0f;
    float DetailScale = 0.0f;
};
