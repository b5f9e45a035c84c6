#pragma once
// Writer of name files (".nam"): records of parts {length, Latin-1 text, value} ended by
// "|", in 8192-byte pages. A record that does not fit the rest of a page starts the
// next one; the file is padded to whole pages.
//
//   NameFileWriter w;
//   std::uint32_t ref = w.Add({{"Main Road/High St", 3}, {"~Old Town", 1}});
//   w.WriteTo(root, L"\\Map\\level0.nam");

#include <cstdint>
#include <string>
#include <vector>

class DeviceFiles;

class NameFileWriter {
public:
    struct Part {
        std::string text;
        std::uint8_t value;
    };

    // Answers the record's name reference.
    std::uint32_t Add(const std::vector<Part>& parts);
    // Bytes as they stand, at the current position (for damaged records).
    std::uint32_t AddRaw(const std::vector<std::uint8_t>& bytes);
    // Bytes placed so that they end exactly at the end of a page.
    std::uint32_t AddRawAtPageEnd(const std::vector<std::uint8_t>& bytes);

    // The bytes of a record of these parts.
    static std::vector<std::uint8_t> RecordBytes(const std::vector<Part>& parts);

    std::vector<std::uint8_t> Bytes() const;
    void WriteTo(const DeviceFiles& root, const std::wstring& devicePath) const;

private:
    std::vector<std::uint8_t> bytes_;
};
