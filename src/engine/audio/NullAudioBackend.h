#pragma once
// Plays nothing and remembers what it was told, per channel, for headless runs and tests.
//
// Timing: a looping clip sounds until it is stopped. A one-shot sounds for its clip's length in
// frames of 1/60 s (rounded up), counted on the clock that AudioSystem moves on every frame
// (`tick`), or for the one frame it started in when the length is unknown (0). The clock counts
// unscaled frames, as real audio keeps playing while the game's time scale is 0; while the backend
// is paused (`pauseAll`) the remaining time of every sound is held.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace cloudhop {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    struct Channel {
        std::string clip;  ///< last clip played here
        float volume = 0;  ///< current output volume (master applied)
        bool loop = false;
        bool active = false;  ///< started and not stopped (it may have run out since)
        uint64_t startFrame = 0;
        uint64_t endFrame = 0;  ///< first frame it no longer sounds (one-shots)
        int plays = 0;
        int stops = 0;
    };

    explicit NullAudioBackend(int channels = kDefaultChannels);

    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    bool prepare(const AudioClip& clip) override;
    void pauseAll(bool paused) override;
    void tick(uint64_t frame) override;

    int channelCount() const { return static_cast<int>(channels_.size()); }
    /// State of one channel; a default channel for numbers out of range.
    const Channel& channel(int index) const;
    int playingCount() const;
    bool paused() const { return paused_; }
    uint64_t frame() const { return frame_; }

private:
    static uint64_t lengthInFrames(const AudioClip& clip);
    bool valid(int channel) const { return channel >= 0 && channel < channelCount(); }

    std::vector<Channel> channels_;
    uint64_t frame_ = 0;
    bool paused_ = false;
};

}  // namespace cloudhop
