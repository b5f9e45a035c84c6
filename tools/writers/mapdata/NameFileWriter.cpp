#include "tools/writers/mapdata/NameFileWriter.h"

#include "mapdata/database/NameFormat.h"
#include "tools/writers/DeviceFiles.h"

#include <algorithm>

std::vector<std::uint8_t> NameFileWriter::RecordBytes(const std::vector<Part>& parts) {
    std::vector<std::uint8_t> record;
    for (const Part& part : parts) {
        record.push_back(static_cast<std::uint8_t>(part.text.size()));
        record.insert(record.end(), part.text.begin(), part.text.end());
        record.push_back(part.value);
    }
    record.push_back(NameFormat::kEnd);
    return record;
}

std::uint32_t NameFileWriter::Add(const std::vector<Part>& parts) {
    const std::vector<std::uint8_t> record = RecordBytes(parts);
    const std::size_t used = bytes_.size() % NameFormat::kPageSize;
    if (used != 0 && used + record.size() > NameFormat::kPageSize) {
        bytes_.resize(bytes_.size() + NameFormat::kPageSize - used, 0);
    }
    return AddRaw(record);
}

std::uint32_t NameFileWriter::AddRaw(const std::vector<std::uint8_t>& bytes) {
    const auto ref = static_cast<std::uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return ref;
}

std::uint32_t NameFileWriter::AddRawAtPageEnd(const std::vector<std::uint8_t>& bytes) {
    const std::size_t page = NameFormat::kPageSize;
    std::size_t end = (bytes_.size() + page - 1) / page * page;
    if (end - bytes_.size() < bytes.size()) {
        end += page;
    }
    bytes_.resize(end - bytes.size(), 0);
    return AddRaw(bytes);
}

std::vector<std::uint8_t> NameFileWriter::Bytes() const {
    const std::size_t page = NameFormat::kPageSize;
    std::vector<std::uint8_t> file = bytes_;
    file.resize(std::max<std::size_t>(1, (file.size() + page - 1) / page) * page, 0);
    return file;
}

void NameFileWriter::WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const {
    root.WriteHostFile(devicePath, Bytes());
}
