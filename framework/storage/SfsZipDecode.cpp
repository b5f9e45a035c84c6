#include "framework/storage/detail/SfsZipDecode.h"

#include "framework/storage/detail/SfsInflater.h"

#include <cstring>
#include <memory>

std::int32_t SFS_Zip_Decode(const std::uint8_t* input, std::uint32_t length, std::uint8_t* output,
                            std::uint32_t capacity) {
    if (input == nullptr || output == nullptr || length < 2) {
        return SfsZipBadData;
    }
    if (capacity > SfsFormat::BlockSize) {
        capacity = SfsFormat::BlockSize;
    }
    const std::uint16_t method = SfsFormat::ReadLe16(input);
    const std::uint8_t* payload = input + 2;
    const std::uint32_t payloadLength = length - 2;
    if (method == SfsFormat::ZipMethodStored) {
        if (payloadLength > capacity) {
            return SfsZipBadData;
        }
        std::memcpy(output, payload, payloadLength);
        return static_cast<std::int32_t>(payloadLength);
    }
    if (method != SfsFormat::ZipMethodDeflate) {
        return SfsZipBadData;
    }
    // The code tables are kept per thread and allocated once.
    thread_local std::unique_ptr<SfsInflater> inflater;
    if (!inflater) {
        inflater.reset(new (std::nothrow) SfsInflater);
        if (!inflater) {
            return SfsZipOutOfMemory;
        }
    }
    return inflater->Inflate(payload, payloadLength, output, capacity);
}
