#pragma once
// Master volume over every source; records what was played (frame, clip, volume, channel) for the
// state dump and tests.
//
// Voices: one clip sounds on at most `kVoicesPerClip` channels at once; another play of it stops the
// oldest of them first. A sound asked for every frame (a counter ticking up) thus stays one clear
// sound instead of dozens of copies piling up past full scale.
//
// Volumes: a channel's volume is the volume its source asked for (0..1); the backend hears it
// times its bus's volume times the master volume (0 while muted). A streamed clip (the music) plays
// on the music bus, every other clip on the effects bus. Master, bus volumes and mute reach sounds
// that are already playing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace cloudhop {

class AudioBackend;
class AudioClip;

struct PlayedSound {
    uint64_t frame;
    std::string clip;
    /// As asked for, before the master volume: for a source this is its effective volume
    /// (source volume × one-shot scale), so a sound manager's effect at SoundVolume × volume on a
    /// source of volume SoundVolume records SoundVolume² × volume.
    float volume;
    int channel;  ///< -1 when the backend had no channel for it
};

class AudioSystem : public EngineSystem {
public:
    static constexpr int kVoicesPerClip = 4;
    enum class Bus { Music, Effects };

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    float masterVolume() const { return master_; }
    /// Clamped to 0..1.
    void setMasterVolume(float v);
    float busVolume(Bus bus) const { return buses_[static_cast<size_t>(bus)]; }
    /// Clamped to 0..1.
    void setBusVolume(Bus bus, float v);
    bool muted() const { return muted_; }
    void setMuted(bool m);
    /// Holds every sound where it is (the window lost focus), and lets them go on.
    void pauseAll(bool paused);

    /// Plays `clip` at `volume` (clamped to 0..1) times the master volume; returns the channel or -1.
    int play(const AudioClip& clip, float volume, bool loop, uint64_t frame);
    void stop(int channel);
    bool isPlaying(int channel) const;
    void setChannelVolume(int channel, float volume);
    /// Grows with every play on `channel`: a source keeps the value it got, so it never stops or
    /// turns down a sound that has since been given the same channel.
    uint64_t channelSerial(int channel) const;

    const std::vector<PlayedSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    AudioBackend& backend() { return *backend_; }

    /// Moves the backend's clock to the frame about to run.
    void beginFrame(World& world) override;

private:
    struct ChannelState {
        float volume = 0;  // as asked, before the master volume
        uint64_t serial = 0;
        const AudioClip* clip = nullptr;
        bool loop = false;
        Bus bus = Bus::Effects;
    };
    void makeRoomFor(const AudioClip& clip);
    float outputScale(Bus bus) const { return muted_ ? 0.0f : master_ * busVolume(bus); }
    void applyOutputScale();

    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1;
    std::array<float, 2> buses_{1.0f, 1.0f};  // by Bus
    bool muted_ = false;
    std::vector<PlayedSound> played_;
    std::vector<ChannelState> channels_;  // by channel number
    uint64_t nextSerial_ = 1;
};

}  // namespace cloudhop
