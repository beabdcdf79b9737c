#pragma once
#include <cstdint>
#include <string>

namespace cloudhop {

class AudioClip;

/// Plays clips on channels. Music and one-shot effects share the interface; the system decides
/// the final volume (master volume included) before it calls down.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Returns the channel used, or -1 when nothing can play.
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual bool prepare(const AudioClip& clip) = 0;
    virtual void pauseAll(bool paused) = 0;
    /// The game's frame clock (frames of 1/60 s, unscaled), moved on before each frame's sounds.
    /// Backends that play in real time ignore it; the recording backend times one-shots by it.
    virtual void tick(uint64_t /*frame*/) {}
};

}  // namespace cloudhop
