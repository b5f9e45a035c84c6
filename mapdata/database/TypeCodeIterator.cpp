#include "mapdata/database/TypeCodeIterator.h"

#include "mapdata/database/LittleEndian.h"

bool TypeCodeIterator::Next()
{
    at_.Next();
    return IsValid();
}

std::int16_t TypeCodeIterator::Current() const
{
    if (!IsValid() || at_.RecordSize() < 2)
        return 0;
    return static_cast<std::int16_t>(ReadUInt16LE(at_.Record()));
}

bool TypeCodeIterator::IsValid() const
{
    return at_.IsValid();
}
