/*
 * Sits between the sources and a backend, and keeps for each channel the volume asked for, its
 * bus, its clip and a serial. A play moves the backend's clock, frees a voice when the clip has
 * too many, sends the scaled volume down and then records the outcome. The asked volume is stored
 * apart from the scaled one, so master, bus and mute changes can be worked out again for sounding
 * channels.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace cloudhop {

namespace {
float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }  // NaN reads as silence
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setMasterVolume(float v) {
    master_ = clamp01(v);
    applyOutputScale();
}

void AudioSystem::setBusVolume(Bus bus, float v) {
    buses_[static_cast<size_t>(bus)] = clamp01(v);
    applyOutputScale();
}

void AudioSystem::setMuted(bool m) {
    muted_ = m;
    applyOutputScale();
}

void AudioSystem::pauseAll(bool paused) { backend_->pauseAll(paused); }

void AudioSystem::applyOutputScale() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        int ch = static_cast<int>(i);
        const ChannelState& c = channels_[i];
        // Starting from the stored volume keeps repeated changes from compounding: 0.5 asked, at
        // master 0.5 and bus 0.8, goes down as 0.2, and comes back as 0.2 after a mute.
        if (backend_->isPlaying(ch)) { backend_->setVolume(ch, c.volume * outputScale(c.bus)); }
    }
}

void AudioSystem::makeRoomFor(const AudioClip& clip) {
    int voices = 0;
    int oldest = -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const ChannelState& c = channels_[i];
        // Entries outlive their sounds, so the backend is asked whether each one still plays.
        // Loops neither count as voices nor give way.
        if (c.clip != &clip || c.loop || !backend_->isPlaying(static_cast<int>(i))) { continue; }
        ++voices;
        if (oldest < 0 || c.serial < channels_[static_cast<size_t>(oldest)].serial) { oldest = static_cast<int>(i); }
    }
    // With copies at serials 5, 8, 9 and 12, the one at 5 stops and the new play makes four again.
    if (voices >= kVoicesPerClip) { backend_->stop(oldest); }
}

int AudioSystem::play(const AudioClip& clip, float volume, bool loop, uint64_t frame) {
    // The clock moves first, because a backend that times sounds by it needs the current frame to
    // tell makeRoomFor which have run out.
    backend_->tick(frame);
    if (!loop) { makeRoomFor(clip); }
    const float v = clamp01(volume);
    const Bus bus = clip.streamed ? Bus::Music : Bus::Effects;
    const int ch = backend_->play(clip, v * outputScale(bus), loop);
    // Failed plays are logged too, and the volume goes in unclamped.
    played_.push_back({frame, clip.name(), volume, ch});
    if (ch >= 0) {
        // Channels skipped by the growth keep serial 0, which no play is given since numbering
        // starts at 1.
        if (static_cast<size_t>(ch) >= channels_.size()) { channels_.resize(static_cast<size_t>(ch) + 1); }
        channels_[static_cast<size_t>(ch)] = {v, nextSerial_++, &clip, loop, bus};
    }
    return ch;
}

void AudioSystem::stop(int channel) {
    if (channel >= 0) { backend_->stop(channel); }
}

bool AudioSystem::isPlaying(int channel) const { return channel >= 0 && backend_->isPlaying(channel); }

void AudioSystem::setChannelVolume(int channel, float volume) {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) { return; }
    ChannelState& c = channels_[static_cast<size_t>(channel)];
    c.volume = clamp01(volume);
    backend_->setVolume(channel, c.volume * outputScale(c.bus));
}

uint64_t AudioSystem::channelSerial(int channel) const {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) { return 0; }
    return channels_[static_cast<size_t>(channel)].serial;
}

void AudioSystem::beginFrame(World& world) {
    // Step 1 runs before the frame's time step, so the frame about to run is one on.
    backend_->tick(world.time().frameCount + 1);
}

}  // namespace cloudhop
