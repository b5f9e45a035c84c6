#pragma once
// An index file searched with typed key values.

#include "mapdata/index/IndexFile.h"
#include "mapdata/index/TypedKeyIterator.h"
#include "mapdata/index/TypedKeyValue.h"

class TypedIndexFile : public IndexFile {
public:
    TypedIndexFile() = default;
    explicit TypedIndexFile(const BlockCachePtr& cache) : IndexFile(cache) {}

    // IndexFile::Find with the value's bytes (its whole type width), the result with the
    // file's key field list.
    TypedKeyIterator Find(const TypedKeyValue& value, bool collated) const;
    using IndexFile::Find;
};
