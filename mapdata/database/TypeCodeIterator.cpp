#include "mapdata/database/TypeCodeIterator.h"

#include "framework/storage/LittleEndian.h"

bool TypeCodeIterator::Next() {
    at_.Next();
    return IsValid();
}

std::int16_t TypeCodeIterator::Current() const {
    if (!IsValid() || at_.RecordSize() < 2)
        return 0;
    return ReadLeInt16(at_.Record());
}

bool TypeCodeIterator::IsValid() const {
    return at_.IsValid();
}
