/*
 * Collects voice prompts by file name and writes them as one container file. Spoken prompts are
 * made by running espeak-ng, and oggenc for the Ogg kind, in a temporary folder; ready bytes can
 * be added directly. Both programs must be found on the path, otherwise AddSpoken returns false.
 */
#include "tests/support/navlib/VoicePackWriter.h"

#include "guidance/VoiceTokens.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

// "TurnLeft" -> "Turn Left", "300m" -> "300 metres".
std::string SpokenText(const std::wstring& name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (i > 0 && c >= L'A' && c <= L'Z') {
            text += ' ';
        }
        // Only a final m right after a digit is a unit, so the m inside a word or at its end is
        // kept as a letter.
        if (c == L'm' && i + 1 == name.size() && i > 0 && name[i - 1] >= L'0' &&
            name[i - 1] <= L'9') {
            text += " metres";
            continue;
        }
        text += static_cast<char>(c);
    }
    return text;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::vector<std::wstring> VoicePackWriter::PlayerPrompts() {
    return {L"lauter", L"leiser", L"Attention"};
}

std::vector<std::wstring> VoicePackWriter::AllPrompts() {
    std::vector<std::wstring> all;
    for (const std::wstring& token : VoiceTokens::All()) {
        // Drops the first and last character: a token of six characters gives substr(1, 4), its
        // middle four.
        all.push_back(token.substr(1, token.size() - 2));
    }
    return all;
}

bool VoicePackWriter::Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The spawn call wants non-const pointers. They point into argv's strings, which outlive
        // the call, and the list must end with a null.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // A child ended by a signal has no exit code, so WIFEXITED is asked first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool VoicePackWriter::AddSpoken(const std::wstring& name, Kind kind) {
    // A writable array, because mkdtemp replaces the X characters in place; folder points into it.
    char folderTemplate[] = "/tmp/ruvato-voice-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        return false;
    }
    const std::filesystem::path wav = std::filesystem::path(folder) / "prompt.wav";
    const std::filesystem::path ogg = std::filesystem::path(folder) / "prompt.ogg";
    bool ok = Run({"espeak-ng", "-w", wav.string(), SpokenText(name)});
    if (ok && kind == Kind::Ogg) {
        ok = Run({"oggenc", "-Q", "-o", ogg.string(), wav.string()});
    }
    if (ok) {
        // The bytes are read into memory here because the folder is removed below.
        std::vector<std::uint8_t> bytes = ReadFile(kind == Kind::Ogg ? ogg : wav);
        ok = !bytes.empty();
        prompts_[name + (kind == Kind::Ogg ? L".ogg" : L".wav")] = std::move(bytes);
    }
    // With an error code, a failed removal neither throws nor changes the result.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}

void VoicePackWriter::AddFile(const std::wstring& fileName, std::vector<std::uint8_t> bytes) {
    prompts_[fileName] = std::move(bytes);
}

const std::vector<std::uint8_t>& VoicePackWriter::Prompt(const std::wstring& fileName) const {
    // Static, so that the reference returned for an unknown name stays valid after the call.
    static const std::vector<std::uint8_t> none;
    const auto it = prompts_.find(fileName);
    return it == prompts_.end() ? none : it->second;
}

void VoicePackWriter::WriteTo(const DeviceFiles& files, const std::wstring& devicePath) const {
    SfsContainerWriter writer;
    for (const auto& [name, bytes] : prompts_) {
        writer.Add(name, bytes);
    }
    files.WriteHostFile(devicePath, writer.Build().bytes);
}
