#pragma once
// Plays clips through SDL_mixer: 44.1 kHz 16-bit stereo, 32 channels for effects and one more,
// `kStreamChannel`, for the streamed clip (the music), so the master volume reaches both the same
// way. Effects are decoded on first use and kept for the backend's life; a streamed clip is opened
// on first use and decoded a little at a time while it plays (SDL_mixer's music stream), so a
// minute of music costs its compressed file, not its samples. One streamed clip sounds at a time:
// playing another replaces it, as on a music channel.
//
// Output: every channel is mixed 6 dB down (the mixer's master volume at half), so even a busy mix
// sums without saturating; a limiter on the finished mix makes that back up and holds the peaks
// under full scale with smooth gain changes instead of clipping.
//
// Without an audio device (a headless server, a machine with no sound card) the game runs silent:
// one log line says so, every play answers -1 and nothing else changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace cloudhop {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    /// The channel number a streamed clip plays on, after the effects' channels.
    static constexpr int kStreamChannel = kChannels;

    SdlAudioBackend();
    /// Clips it loaded must outlive it: it clears their handles when it goes.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Opened a device; false means the game is silent.
    bool available() const { return open_; }

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    bool prepare(const AudioClip& clip) override;
    void pauseAll(bool paused) override;

    bool paused() const { return paused_; }
    /// The mixer's volume on a channel, 0..128 (tests read what reached SDL_mixer).
    int mixerVolume(int channel) const;

private:
    static void postMix(void* self, uint8_t* stream, int len);
    Mix_Chunk* chunkFor(const AudioClip& clip);
    Mix_Music* musicFor(const AudioClip& clip);
    bool failedBefore(const AudioClip& clip) const;
    /// Remembers the clip as one that cannot play and says so in one log line, once.
    void reportFailure(const AudioClip& clip, const std::string& what);
    int playStream(const AudioClip& clip, float volume, bool loop);
    int freeChannel();

    struct Loaded {
        const AudioClip* clip;
        Mix_Chunk* chunk;
    };
    struct Opened {
        const AudioClip* clip;
        Mix_Music* music;
    };
    bool audioInit_ = false;
    bool mixInit_ = false;
    bool open_ = false;
    bool paused_ = false;
    std::unique_ptr<Limiter> limiter_;  // touched only by the mixer's thread once installed
    int outChannels_ = 2;
    std::vector<Loaded> chunks_;
    std::vector<Opened> streams_;
    int streamVolume_ = 0;      // as asked for, before the headroom, 0..128
    float streamHeadroom_ = 1;  // the share of full scale the limiter gives back, when there is one
    std::vector<const AudioClip*> failed_;
    struct ChannelUse {
        uint64_t started = 0;
        bool loop = false;
    };
    std::vector<ChannelUse> channels_;
    uint64_t plays_ = 0;
};

}  // namespace cloudhop
