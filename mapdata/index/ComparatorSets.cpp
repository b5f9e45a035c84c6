#include "mapdata/index/ComparatorSets.h"

#include "mapdata/index/CollatingComparator.h"
#include "mapdata/index/FieldTypes.h"
#include "mapdata/index/FoldingComparator.h"
#include "mapdata/index/NameMatchComparator.h"
#include "mapdata/index/NumericComparator.h"

namespace {

constexpr NumericComparator<std::int8_t> kInt8;
constexpr NumericComparator<std::uint8_t> kUInt8;
constexpr NumericComparator<std::int16_t> kInt16;
constexpr NumericComparator<std::uint16_t> kUInt16;
constexpr NumericComparator<std::int32_t> kInt32;
constexpr NumericComparator<std::uint32_t> kUInt32;
constexpr NumericComparator<float> kFloat;
constexpr NumericComparator<double> kDouble;
constexpr NumericComparator<std::int64_t> kInt64;
constexpr NumericComparator<std::uint64_t> kUInt64;

constinit const FoldingComparator kFolding[kCollationColumnCount] = {
    FoldingComparator(&kWeightTables[0]), FoldingComparator(&kWeightTables[1]),
    FoldingComparator(&kWeightTables[2]), FoldingComparator(&kWeightTables[3]),
    FoldingComparator(&kWeightTables[4]), FoldingComparator(&kWeightTables[5]),
    FoldingComparator(&kWeightTables[6]),
};

constinit const CollatingComparator kCollating[6] = {
    CollatingComparator(&kWeightTables[0]), CollatingComparator(&kWeightTables[1]),
    CollatingComparator(&kWeightTables[2]), CollatingComparator(&kWeightTables[3]),
    CollatingComparator(&kWeightTables[4]), CollatingComparator(&kWeightTables[5]),
};

constexpr NameMatchComparator kNameMatch;

const KeyComparator* NumericFor(std::uint32_t type) {
    switch (type) {
    case kFieldInt8:
        return &kInt8;
    case kFieldUInt8:
        return &kUInt8;
    case kFieldInt16:
        return &kInt16;
    case kFieldUInt16:
        return &kUInt16;
    case kFieldInt32:
        return &kInt32;
    case kFieldUInt32:
        return &kUInt32;
    case kFieldFloat:
        return &kFloat;
    case kFieldDouble:
        return &kDouble;
    case kFieldInt64:
        return &kInt64;
    case kFieldUInt64:
        return &kUInt64;
    default:
        return nullptr;
    }
}

} // namespace

const KeyComparator* GetComparator(ComparatorSet set, std::uint32_t type, std::uint32_t column) {
    if (type >= kFieldTypeCount || column >= kCollationColumnCount)
        return nullptr;
    if (!IsStringFieldType(type))
        return NumericFor(type);
    if (set == ComparatorSet::Folding)
        return &kFolding[column];
    return &kCollating[column < 6 ? column : 5];
}

const KeyComparator* GetNameMatchComparator() {
    return &kNameMatch;
}
