#pragma once
// The one place through which the game plays sound: a looping music channel and an effects channel
// on the sound manager's own object.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
public:
    static SoundManager* Instance;

    const AudioClip* musicsGame = nullptr;
    float musicsGameVolume = 0.5f;
    const AudioClip* soundClick = nullptr;
    const AudioClip* soundGamefinish = nullptr;
    const AudioClip* soundGameover = nullptr;

    static void PlaySfx(const AudioClip* clip);
    static void PlaySfx(const AudioClip* clip, float volume);
    static void PlayMusic(const AudioClip* clip);
    static void PlayMusic(const AudioClip* clip, float volume);
    static float MusicVolume();
    static void SetMusicVolume(float v);
    static float SoundVolume();
    static void SetSoundVolume(float v);

    static void describe(Describe<SoundManager>& d);
    void awake() override;
    void start() override;

private:
    void PlayClip(const AudioClip* clip, AudioSource& source);
    void PlayClip(const AudioClip* clip, AudioSource& source, float volume);
    Ref<AudioSource> musicSource_;
    Ref<AudioSource> sfxSource_;
};

}  // namespace cloudhop
