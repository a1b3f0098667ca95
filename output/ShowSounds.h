#pragma once
// The two sounds of the automatic rehearsal, made by the program itself: the bell (a two-note
// chime) and the end notice (a rising three-note chime). Mono, 16-bit signed samples.
#include <cstdint>
#include <vector>

namespace tessaro {

inline constexpr int kShowSoundRate = 22050;

// The samples of show::kSoundBell or show::kSoundNotice at `sampleRate`; empty for any other id.
std::vector<std::int16_t> MakeShowSound(int sound, int sampleRate = kShowSoundRate);

}  // namespace tessaro
