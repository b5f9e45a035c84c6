#include "mapdata/index/TypedIndexFile.h"

TypedKeyIterator TypedIndexFile::Find(const TypedKeyValue& value, bool collated) const {
    KeyField bytes = value.GetBytes();
    if (bytes.data == nullptr)
        return TypedKeyIterator();
    return TypedKeyIterator(IndexFile::Find(bytes.data, bytes.width, collated), KeyFields());
}
