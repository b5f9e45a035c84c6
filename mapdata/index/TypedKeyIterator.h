#pragma once
// A key iterator that also carries its file's key field list, so that callers can read
// the fields of the records it walks by type.

#include "mapdata/index/IndexFile.h"
#include "mapdata/index/KeyIterator.h"

class TypedKeyIterator : public KeyIterator {
public:
    TypedKeyIterator() = default;
    TypedKeyIterator(const KeyIterator& found, const KeyFieldListPtr& fields)
        : KeyIterator(found), fields_(fields) {}

    const KeyFieldListPtr& Fields() const { return fields_; }

private:
    KeyFieldListPtr fields_;
};
