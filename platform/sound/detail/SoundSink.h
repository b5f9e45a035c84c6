#pragma once
// Where the layer's sound goes: the WAV file, the sound log and the block hook.

#include "platform/sound/Sound.h"

namespace platform::sound_detail {

// The formats the layer plays: 8- or 16-bit PCM, one or two channels, a rate, and a block
// align of one whole frame (the sample bytes are counted in blocks, and the beep's tone is
// written frame by frame).
bool IsPlayablePcm(const WAVEFORMATEX& format);

// Plays one block of PCM: the hook sees it, the file gets it at the wave-out volume, the log
// records it.
void Play(const WAVEFORMATEX& format, const void* data, DWORD size);
void Log(SoundEvent event);
// A beep: logged, and a short tone written to the file.
void Beep(UINT type);
DWORD Volume();
void SetVolume(DWORD volume);

} // namespace platform::sound_detail
