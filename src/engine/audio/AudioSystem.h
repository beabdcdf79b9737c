#pragma once
// Master volume over every source; records what was played (frame, clip, volume, channel) for the
// state dump and tests.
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
    float volume;   ///< as asked for, before the master volume
    int channel;
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    float masterVolume() const { return master_; }
    void setMasterVolume(float v);
    bool muted() const { return muted_; }
    void setMuted(bool m);

    int play(const AudioClip& clip, float volume, bool loop, uint64_t frame);
    void stop(int channel);
    bool isPlaying(int channel) const;
    void setChannelVolume(int channel, float volume);

    const std::vector<PlayedSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    AudioBackend& backend() { return *backend_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    float master_ = 1;
    bool muted_ = false;
    std::vector<PlayedSound> played_;
    std::vector<std::pair<int, float>> channelVolumes_;
};

}  // namespace cloudhop
