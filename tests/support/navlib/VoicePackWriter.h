#pragma once
// Voice packs of real speech for the tests: espeak-ng speaks each prompt, oggenc encodes it
// for an Ogg pack, and the prompts are packed into an SFS container as sfspack packs a
// folder. A prompt's text is its token's name ("TurnLeft" is spoken "Turn Left").

#include "tools/writers/DeviceFiles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VoicePackWriter {
public:
    enum class Kind { Wave, Ogg };

    // The prompts of the facade's spoken confirmations.
    static std::vector<std::wstring> PlayerPrompts();
    // Every token of VoiceTokens::All() (the advices' and the library's own), without
    // brackets, in its order.
    static std::vector<std::wstring> AllPrompts();

    // Adds a spoken prompt ("Attention"); false when espeak-ng or oggenc failed.
    bool AddSpoken(const std::wstring& name, Kind kind);
    // Adds a prompt of the given bytes as it stands ("Broken.ogg").
    void AddFile(const std::wstring& fileName, std::vector<std::uint8_t> bytes);
    // The bytes of a prompt added before, by file name; empty when there is none.
    const std::vector<std::uint8_t>& Prompt(const std::wstring& fileName) const;

    // Writes the container at the device path (folder + name + "_sound.sfs" or "_waves.sfs").
    void WriteTo(const DeviceFiles& files, const std::wstring& devicePath) const;

    // Runs a program with its arguments (no shell); true when it exited with 0.
    static bool Run(const std::vector<std::string>& argv);

private:
    std::map<std::wstring, std::vector<std::uint8_t>> prompts_;
};
