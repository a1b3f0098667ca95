#pragma once
// Plays the show's sounds on the default audio device without waiting for them. Where there is
// no audio device (a server, a test machine) every call does nothing and reports no error.
namespace tessaro {

class SoundPlayer {
public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts show::kSoundBell or show::kSoundNotice, cutting off a sound still playing. True
    // when it was handed to an audio device.
    bool Play(int sound);
    // Whether an audio device could be opened (tried on the first Play).
    bool HasDevice() const { return device_ != 0; }

private:
    bool Open();

    unsigned device_ = 0;
    int rate_ = 0;
    bool tried_ = false;
    bool subsystem_ = false;
};

}  // namespace tessaro
