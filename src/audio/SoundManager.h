#pragma once
// The one place through which the game plays sound: a looping music channel and an effects channel
// on the sound manager's own object.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
public:
    /// The scene's sound manager. Reads empty once that scene is gone, until the next one is created.
    static SoundManager* Instance;

    const AudioClip* musicsGame = nullptr;
    float musicsGameVolume = 0.5f;
    const AudioClip* soundClick = nullptr;
    const AudioClip* soundGamefinish = nullptr;
    const AudioClip* soundGameover = nullptr;

    static void PlaySfx(const AudioClip* clip);
    static void PlaySfx(const AudioClip* clip, float volume);
    static void PlayMusic(const AudioClip* clip);
    /// The volume is accepted for symmetry with PlaySfx; the music channel keeps its own volume.
    static void PlayMusic(const AudioClip* clip, float volume);
    static float MusicVolume();
    static void SetMusicVolume(float v);
    /// Lowers the music under a panel that stops play (pause, game over) and lifts it again; the
    /// music volume setting itself is left alone.
    static void DuckMusic(bool ducked);
    static float SoundVolume();
    static void SetSoundVolume(float v);

    Ref<AudioSource> musicSource() const { return musicSource_; }
    Ref<AudioSource> sfxSource() const { return sfxSource_; }

    static void describe(Describe<SoundManager>& d);
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void PlayClip(const AudioClip* clip, AudioSource& source);
    void PlayClip(const AudioClip* clip, AudioSource& source, float volume);
    float musicVolumeNow() const;
    float soundVolumeNow() const;
    float musicDuckNow() const;
    Ref<AudioSource> musicSource_;
    Ref<AudioSource> sfxSource_;
};

}  // namespace cloudhop
