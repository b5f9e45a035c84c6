#pragma once
// Walks the type codes of the type-name table "ETypeI.fsr" from its first record.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/index/RecordIterator.h"

#include <cstdint>

class TypeCodeIterator {
public:
    explicit TypeCodeIterator(const RecordIterator& first) : at_(first) {}
    virtual ~TypeCodeIterator() = default;

    // Advances; answers whether a record is current.
    virtual bool Next();
    // The signed 16-bit type code of the current record; 0 without one.
    virtual std::int16_t Current() const;
    virtual bool IsValid() const;

private:
    RecordIterator at_;
};

using TypeCodeIteratorPtr = vexo::RefCntPtr<TypeCodeIterator, vexo::MTModel>;
