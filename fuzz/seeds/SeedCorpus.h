#pragma once
// The corpus folder make_fuzz_seeds writes and the helpers its seed makers share: one
// folder per target, seeds laid out as the target reads its input, and the writers'
// "cut short" damage of any file. Each subsystem's seeds come from a function of their own
// (fuzz/seeds/<Subsystem>Seeds.cpp), called by main in MakeFuzzSeeds.cpp.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzzseeds {

using Bytes = std::vector<std::uint8_t>;

class Corpus {
public:
    explicit Corpus(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void Add(const std::string& target, const std::string& name, const Bytes& bytes) {
        const std::filesystem::path dir = folder_ / target;
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + (dir / name).string());
        }
        ++count_[target];
    }
    void Add(const std::string& target, const std::string& name, const std::string& text) {
        Add(target, name, Bytes(text.begin(), text.end()));
    }
    const std::map<std::string, int>& Counts() const { return count_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, int> count_;
};

inline void PutLe16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline Bytes Join(std::initializer_list<const Bytes*> parts) {
    Bytes out;
    for (const Bytes* part : parts) {
        out.insert(out.end(), part->begin(), part->end());
    }
    return out;
}

// The first half of the bytes: the writers' "cut short" damage of any file.
inline Bytes Cut(const Bytes& bytes) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

inline std::string Cut(const std::string& text) {
    return text.substr(0, text.size() / 2);
}

// The seeds of each subsystem's targets.
void AddFixtureMapSeeds(Corpus& corpus);
void AddWriterSeeds(Corpus& corpus);
void AddHouseNumberPlacementSeeds(Corpus& corpus);
void AddBitmapSeeds(Corpus& corpus);
void AddPackedDibSeeds(Corpus& corpus);
void AddPositioningSeeds(Corpus& corpus);
void AddReceiverTypeSeeds(Corpus& corpus);
void AddTrafficSeeds(Corpus& corpus);
void AddRoutingSeeds(Corpus& corpus);
void AddStreetFileSeeds(Corpus& corpus);
void AddMapTableSeeds(Corpus& corpus);
void AddServerConfigurationSeeds(Corpus& corpus);
void AddStyleSeeds(Corpus& corpus);
void AddOverlaySeeds(Corpus& corpus);
void AddOverlayMapSeeds(Corpus& corpus);
void AddBackgroundLayerSeeds(Corpus& corpus);
void AddPreferenceSeeds(Corpus& corpus);
void AddTimeZoneSeeds(Corpus& corpus);
void AddStoredTargetSeeds(Corpus& corpus);

} // namespace fuzzseeds
