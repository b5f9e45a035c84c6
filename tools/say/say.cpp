// say: speaks a sentence of voice tokens from a voice pack into a WAV file, as the program's
// sound player speaks its guidance.
//
//   say <pack folder> <pack name> "<sentence>" <out.wav>
//
// The pack is <pack folder>/<pack name>_waves.sfs or _sound.sfs; the sentence is bracketed
// tokens, "[Beep] [lauter][EOF]". Prints each prompt played and each amplifier code sent.

#include "navlib/SoundPlayer.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/sound/Sound.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The host's root is the device root, so an absolute host path is a device path with "\".
std::wstring ToDevicePath(const fs::path& hostPath) {
    std::wstring path = fs::absolute(hostPath).lexically_normal().wstring();
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

std::wstring Wide(const char* text) {
    const std::string narrow = text;
    return std::wstring(narrow.begin(), narrow.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: say <pack folder> <pack name> \"<sentence>\" <out.wav>\n");
        return 2;
    }
    platform::SetDeviceRoot("/");
    if (!platform::SetSoundFile(fs::absolute(argv[4]).string())) {
        std::fprintf(stderr, "say: cannot write %s\n", argv[4]);
        return 1;
    }
    platform::StartSoundOutput(); // heard as well with RUVATO_SOUND=sdl
    int status = 0;
    {
        SoundPlayer player;
        if (!player.open(0, ToDevicePath(argv[1]), Wide(argv[2]))) {
            std::fprintf(stderr, "say: no voice pack %s_waves.sfs or %s_sound.sfs in %s\n", argv[2],
                         argv[2], argv[1]);
            platform::SetSoundFile("");
            return 1;
        }
        player.setVolume(100);
        player.say(Wide(argv[3]));
        // Every prompt plays at once into the file; a minute is far more than any sentence.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!player.isIdle() && std::chrono::steady_clock::now() < end) {
            Sleep(5);
        }
        if (!player.isIdle()) {
            std::fprintf(stderr, "say: the sentence did not end\n");
            status = 1;
        }
        player.close();
    }
    platform::SetSoundFile("");
    int prompts = 0;
    for (const platform::SoundEvent& event : platform::TakeSoundEvents()) {
        if (event.kind == platform::SoundEvent::Played) {
            ++prompts;
            std::printf("prompt: %zu bytes, %u Hz, %u channel(s)\n", event.pcm.size(),
                        static_cast<unsigned>(event.format.nSamplesPerSec),
                        static_cast<unsigned>(event.format.nChannels));
        } else if (event.kind == platform::SoundEvent::DeviceCode) {
            std::printf("NAT1: %u\n", static_cast<unsigned>(event.value));
        } else {
            std::printf("beep\n");
        }
    }
    std::printf("%s: %d prompt(s)\n", argv[4], prompts);
    return prompts > 0 ? status : 1;
}
