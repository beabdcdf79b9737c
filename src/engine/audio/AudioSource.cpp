/*
 * Starts and stops sounds for one component through the world's audio system, and remembers each
 * of them as a channel number plus the serial that channel had after the play. Before a sound is
 * stopped or its volume changed, that pair is checked again, because the channel may have gone to
 * another sound in the meantime. The source's own clip has one such pair and the one-shots a list
 * of them. Both start at the source's volume times the duck factor, and later volume changes are
 * worked out afresh from the same values.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(AudioSource)

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .stateProperty("isPlaying", &AudioSource::isPlaying)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

AudioSystem* AudioSource::audio() const { return world().services().audio; }

bool AudioSource::owns(int channel, uint64_t serial) const {
    // The channel check comes first: the registry reads isPlaying on a source that has no object.
    if (channel < 0) { return false; }
    AudioSystem* a = audio();
    // A source that got channel 3 with serial 7 no longer owns it once another play there has
    // serial 9, even though channel 3 is still sounding.
    return a && a->channelSerial(channel) == serial && a->isPlaying(channel);
}

void AudioSource::play() {
    AudioSystem* a = audio();
    if (!a || !clip || !isActiveAndEnabled()) { return; }
    // The earlier run has to stop before its pair is overwritten, or a loop would go on with
    // nothing left here to stop it by.
    if (owns(channel_, serial_)) { a->stop(channel_); }
    channel_ = a->play(*clip, volume * duck_, loop, world().time().frameCount);
    // When the play failed, channel_ is -1 and this reads 0, so owns() answers false from then on.
    serial_ = a->channelSerial(channel_);
}

void AudioSource::playOneShot(const AudioClip& shot, float volumeScale) {
    AudioSystem* a = audio();
    if (!a || !isActiveAndEnabled()) { return; }
    // Forget the ones that have finished, so the list stays as long as what is sounding.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !owns(s.channel, s.serial); }),
                    oneShots_.end());
    int ch = a->play(shot, volume * duck_ * volumeScale, false, world().time().frameCount);
    // The scale is stored so applyVolume can rebuild the level: volume 0.5, duck 0.5 and scale 0.8
    // give 0.2.
    if (ch >= 0) { oneShots_.push_back({ch, a->channelSerial(ch), volumeScale}); }
}

void AudioSource::stop() {
    AudioSystem* a = audio();
    if (a) {
        if (owns(channel_, serial_)) { a->stop(channel_); }
        for (const OneShot& s : oneShots_) {
            if (owns(s.channel, s.serial)) { a->stop(s.channel); }
        }
    }
    channel_ = -1;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return owns(channel_, serial_); }

void AudioSource::setVolume(float v) {
    // NaN fails the first comparison and so becomes 0.
    volume = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
    applyVolume();
}

void AudioSource::setDuck(float factor) {
    duck_ = factor > 0 ? (factor < 1 ? factor : 1.0f) : 0.0f;
    applyVolume();
}

void AudioSource::applyVolume() {
    AudioSystem* a = audio();
    if (!a) { return; }
    const float v = volume * duck_;
    if (owns(channel_, serial_)) { a->setChannelVolume(channel_, v); }
    for (const OneShot& s : oneShots_) {
        if (owns(s.channel, s.serial)) { a->setChannelVolume(s.channel, v * s.scale); }
    }
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) { play(); }
}

void AudioSource::onDisable() { stop(); }

}  // namespace cloudhop
