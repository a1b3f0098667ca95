#include "output/SoundPlayer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <vector>

#include "output/ShowSounds.h"

namespace tessaro {
namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card the ALSA library, which the audio layer loads on demand,
// writes its failed attempts to standard error. A machine without sound is no error for the
// show: its report handler is replaced by one that says nothing, in the library instance the
// audio layer will get too.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
    // The library stays loaded for the rest of the run, so the handler does too.
}

}  // namespace

SoundPlayer::~SoundPlayer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::Open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    // Only the audio part of the library; the windows belong to the toolkit.
    SDL_SetMainReady();
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kShowSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    rate_ = have.freq;
    return true;
}

bool SoundPlayer::Play(int sound) {
    if (!Open()) return false;
    const std::vector<std::int16_t> samples = MakeShowSound(sound, rate_);
    if (samples.empty()) return false;
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) != 0)
        return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

}  // namespace tessaro
