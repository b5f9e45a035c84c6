#include "mapdata/index/TypedKeyValue.h"

#include "platform/crt/WideText.h"

#include <cstring>

namespace {

std::uint32_t BoundedLength(const std::uint8_t* text, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return n;
}

} // namespace

TypedKeyValue::TypedKeyValue() : type_(kFieldInvalid) {
    std::memset(value_, 0, sizeof value_);
}

TypedKeyValue::TypedKeyValue(const void* value, std::uint32_t type) : TypedKeyValue() {
    type_ = static_cast<std::uint8_t>(type < kFieldTypeCount ? type : kFieldInvalid);
    if (type_ == kFieldInvalid || value == nullptr)
        return;
    std::uint32_t width = FieldTypeWidth(type_);
    const auto* source = static_cast<const std::uint8_t*>(value);
    std::uint32_t n = IsStringFieldType(type_) ? BoundedLength(source, width) : width;
    std::memcpy(value_, source, n);
}

void TypedKeyValue::SetString(const wchar_t* text) {
    if (!IsStringFieldType(type_)) {
        type_ = kFieldInvalid;
        return;
    }
    std::memset(value_, 0, sizeof value_);
    if (text != nullptr)
        WideToAnsi(reinterpret_cast<char*>(value_), text, FieldTypeWidth(type_));
}

KeyField TypedKeyValue::GetBytes() const {
    if (type_ == kFieldInvalid)
        return {nullptr, 0};
    return {value_, FieldTypeWidth(type_)};
}

void TypedKeyValue::Assign(const TypedKeyValue& other) {
    if (type_ == kFieldInvalid || this == &other)
        return;
    std::memset(value_, 0, sizeof value_);
    std::uint32_t n =
        IsStringFieldType(type_) ? BoundedLength(other.value_, kBufferSize) : FieldTypeWidth(type_);
    std::memcpy(value_, other.value_, n);
}
