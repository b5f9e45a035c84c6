// The device "NAT1:", the audio amplifier that the voice output switches on around a
// beeped sentence: every control code it is sent goes to the sound log.

#include "platform/files/Files.h"
#include "platform/files/detail/FileObject.h"
#include "platform/sound/Sound.h"
#include "platform/sound/detail/SoundSink.h"

#include <mutex>

namespace platform {

namespace {

class NativeAudioDevice final : public FileObject {
public:
    bool Read(void*, DWORD, DWORD& read) override {
        read = 0;
        return Unsupported();
    }
    bool Write(const void*, DWORD, DWORD& written) override {
        written = 0;
        return Unsupported();
    }
    bool IoControl(DWORD code, const void*, DWORD, void*, DWORD, DWORD& returned) override {
        returned = 0;
        sound_detail::Log(SoundEvent{SoundEvent::DeviceCode, code, {}, nullptr, {}, false});
        return true;
    }
};

std::shared_ptr<FileObject> OpenNativeAudio(LPCWSTR name, DWORD, DWORD, DWORD creation, DWORD) {
    // The device has one unit.
    if (creation != OPEN_EXISTING || name == nullptr || name[3] != L'1' || name[4] != L':') {
        SetLastError(creation != OPEN_EXISTING ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return std::make_shared<NativeAudioDevice>();
}

} // namespace

void RegisterSoundDevices() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDeviceOpener(L"NAT", OpenNativeAudio); });
}

} // namespace platform
