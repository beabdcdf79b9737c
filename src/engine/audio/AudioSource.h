#pragma once
// A sound player on an object: clip, loop, volume; play, play-once with a volume scale, stop.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void play();
    /// Plays `clip` once at volume × `volumeScale`, without touching the source's own clip.
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;
    void setVolume(float v);

    static void describe(Describe<AudioSource>& d);
    void onEnable() override;
    void onDisable() override;

private:
    int channel_ = -1;
};

}  // namespace cloudhop
