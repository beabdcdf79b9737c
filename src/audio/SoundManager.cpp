/*
 * Plays a scene's music and effects through two audio sources that the manager adds to its own
 * object on waking. The static calls go through Instance to whichever manager woke last; with none
 * they do nothing, or read 0. Both PlayClip overloads then choose by channel: the music source
 * takes the clip as its own and plays it, while the effects source fires a one-shot. Background
 * music begins in start, after awake has made the sources.
 */
#include "audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace cloudhop {

SoundManager* SoundManager::Instance = nullptr;

namespace {
// Set once in awake. musicsGameVolume does not alter it, because PlayClip drops the requested
// volume on the music channel.
constexpr float kMusicChannelVolume = 0.5f;
constexpr float kDuckedMusic = 0.3f;  // about -10 dB: still there, no longer in the way
}  // namespace

void SoundManager::describe(Describe<SoundManager>& d) {
    d.field("musicsGame", &SoundManager::musicsGame)
        .field("musicsGameVolume", &SoundManager::musicsGameVolume)
        .field("soundClick", &SoundManager::soundClick)
        .field("soundGamefinish", &SoundManager::soundGamefinish)
        .field("soundGameover", &SoundManager::soundGameover)
        .stateProperty("musicSource", &SoundManager::musicSource)
        .stateProperty("sfxSource", &SoundManager::sfxSource)
        .stateProperty("MusicVolume", &SoundManager::musicVolumeNow)
        .stateProperty("SoundVolume", &SoundManager::soundVolumeNow)
        .stateProperty("musicDuck", &SoundManager::musicDuckNow);
}

void SoundManager::awake() {
    Instance = this;
    AudioSource& music = gameObject().add<AudioSource>();
    music.loop = true;
    music.setVolume(kMusicChannelVolume);
    musicSource_ = &music;
    // The effects channel keeps the source's default full volume and plays one-shots only.
    sfxSource_ = &gameObject().add<AudioSource>();
}

void SoundManager::start() { PlayMusic(musicsGame, musicsGameVolume); }

// If the next scene's manager has already woken, Instance points to that one and is left as it is.
void SoundManager::onDestroy() {
    // A scene's sound manager dies with its scene; a stale pointer must not outlive it.
    if (Instance == this) { Instance = nullptr; }
}

void SoundManager::PlaySfx(const AudioClip* clip) {
    if (Instance && Instance->sfxSource_) { Instance->PlayClip(clip, *Instance->sfxSource_); }
}

void SoundManager::PlaySfx(const AudioClip* clip, float volume) {
    if (Instance && Instance->sfxSource_) { Instance->PlayClip(clip, *Instance->sfxSource_, volume); }
}

void SoundManager::PlayMusic(const AudioClip* clip) {
    if (Instance && Instance->musicSource_) { Instance->PlayClip(clip, *Instance->musicSource_); }
}

void SoundManager::PlayMusic(const AudioClip* clip, float volume) {
    if (Instance && Instance->musicSource_) { Instance->PlayClip(clip, *Instance->musicSource_, volume); }
}

float SoundManager::MusicVolume() { return Instance ? Instance->musicVolumeNow() : 0.f; }
// Writes to this manager's source, so the value goes with it: the next manager starts at
// kMusicChannelVolume again.
void SoundManager::SetMusicVolume(float v) {
    if (Instance && Instance->musicSource_) { Instance->musicSource_->setVolume(v); }
}
void SoundManager::DuckMusic(bool ducked) {
    // Each call passes an absolute factor, 0.3 or 1.0, so repeated ducking does not add up and a
    // single false undoes it.
    if (Instance && Instance->musicSource_) { Instance->musicSource_->setDuck(ducked ? kDuckedMusic : 1.0f); }
}

float SoundManager::SoundVolume() { return Instance ? Instance->soundVolumeNow() : 0.f; }
void SoundManager::SetSoundVolume(float v) {
    if (Instance && Instance->sfxSource_) { Instance->sfxSource_->setVolume(v); }
}

float SoundManager::musicVolumeNow() const { return musicSource_ ? musicSource_->volume : 0.f; }
// Without a source this reads 1, meaning not ducked, whereas the volumes read 0.
float SoundManager::musicDuckNow() const { return musicSource_ ? musicSource_->duck() : 1.f; }
float SoundManager::soundVolumeNow() const { return sfxSource_ ? sfxSource_->volume : 0.f; }

void SoundManager::PlayClip(const AudioClip* clip, AudioSource& source) {
    // An unassigned clip field may be passed in; it plays nothing and leaves the current music
    // running.
    if (!clip) { return; }
    if (&source == musicSource_.get()) {
        source.clip = clip;
        source.play();
        return;
    }
    // With SoundVolume at 0.5 the clip is scaled by 0.5 here and by the source's own 0.5 again, so
    // it sounds at 0.25.
    source.playOneShot(*clip, soundVolumeNow());
}

void SoundManager::PlayClip(const AudioClip* clip, AudioSource& source, float volume) {
    if (!clip) { return; }
    if (&source == musicSource_.get()) {
        // The music channel plays at its own volume whatever is asked.
        PlayClip(clip, source);
        return;
    }
    // The source applies its own volume again on top: an effect sounds at SoundVolume² × volume.
    source.playOneShot(*clip, soundVolumeNow() * volume);
}

CLOUDHOP_COMPONENT(SoundManager)

}  // namespace cloudhop
