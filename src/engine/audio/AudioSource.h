#pragma once
// A sound player on an object: clip, loop, volume; play, play-once with a volume scale, stop.
//
// Volumes: the source's own clip plays at `volume`; a one-shot plays at `volume` × its scale, and
// turning the source's volume later turns its playing one-shots with it. The audio system's master
// volume applies on top of both. A source plays only while it is enabled on an active object;
// disabling either stops everything it plays.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    /// (Re)starts `clip` from the beginning on the source's own channel (looping if `loop`).
    void play();
    /// Plays `clip` once at volume × `volumeScale`, without touching the source's own clip;
    /// one-shots overlap each other and the source's clip.
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
    /// Stops the source's clip and its one-shots.
    void stop();
    /// The source's own clip is sounding (one-shots do not count).
    bool isPlaying() const;
    /// Clamped to 0..1; applies at once to what the source is playing.
    void setVolume(float v);
    /// Turns everything the source plays down to `factor` (0..1) of its volume without changing
    /// `volume` itself, so a setting the player chose survives a temporary dip; 1 lifts it.
    void setDuck(float factor);
    float duck() const { return duck_; }

    static void describe(Describe<AudioSource>& d);
    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        int channel;
        uint64_t serial;
        float scale;
    };
    AudioSystem* audio() const;
    bool owns(int channel, uint64_t serial) const;

    void applyVolume();

    int channel_ = -1;
    uint64_t serial_ = 0;
    float duck_ = 1;
    std::vector<OneShot> oneShots_;
};

}  // namespace cloudhop
