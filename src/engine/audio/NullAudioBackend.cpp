/*
 * Simulates channels without making sound: each holds a start and an end frame, and whether it
 * sounds is worked out from the current frame when asked. The clock moves only in tick and only
 * forward, which is how one-shots run out. A play takes the first channel that is not sounding.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace cloudhop {

NullAudioBackend::NullAudioBackend(int channels) : channels_(static_cast<size_t>(std::max(0, channels))) {}

uint64_t NullAudioBackend::lengthInFrames(const AudioClip& clip) {
    // The negated test also sends a NaN length to one frame.
    if (!(clip.lengthSeconds > 0)) { return 1; }
    // The small slack keeps a clip of exactly n frames from rounding up to n + 1.
    double frames = std::ceil(static_cast<double>(clip.lengthSeconds) / Time::kFrameSeconds - 1e-4);
    // A 0.51 s clip is 30.6 frames and gives 31; one shorter than the slack would give 0, so the
    // minimum is 1.
    return std::max<uint64_t>(1, static_cast<uint64_t>(frames));
}

int NullAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    for (int i = 0; i < channelCount(); ++i) {
        // A one-shot that ran out is still marked active, but its channel is free for reuse here.
        if (isPlaying(i)) { continue; }
        Channel& c = channels_[static_cast<size_t>(i)];
        c.clip = clip.name();
        c.volume = volume;
        c.loop = loop;
        c.active = true;
        c.startFrame = frame_;
        // The end is exclusive: 30 frames from frame 100 sound through frame 129.
        c.endFrame = frame_ + lengthInFrames(clip);
        ++c.plays;
        return i;
    }
    return -1;
}

void NullAudioBackend::stop(int channel) {
    if (!valid(channel)) { return; }
    Channel& c = channels_[static_cast<size_t>(channel)];
    if (!c.active) { return; }
    c.active = false;
    ++c.stops;
}

bool NullAudioBackend::isPlaying(int channel) const {
    if (!valid(channel)) { return false; }
    const Channel& c = channels_[static_cast<size_t>(channel)];
    return c.active && (c.loop || frame_ < c.endFrame);
}

void NullAudioBackend::setVolume(int channel, float volume) {
    if (valid(channel)) { channels_[static_cast<size_t>(channel)].volume = volume; }
}

bool NullAudioBackend::prepare(const AudioClip&) { return true; }

void NullAudioBackend::pauseAll(bool paused) { paused_ = paused; }

void NullAudioBackend::tick(uint64_t frame) {
    if (frame <= frame_) { return; }
    if (paused_) {
        // Paused sounds keep what was left of them.
        const uint64_t held = frame - frame_;
        for (Channel& c : channels_) {
            // At frame 100 with an end of 110, a paused tick to 105 moves the end to 115, so 10
            // frames remain.
            if (c.active && !c.loop && frame_ < c.endFrame) { c.endFrame += held; }
        }
    }
    // This comes last because the held span is measured from the old frame.
    frame_ = frame;
}

const NullAudioBackend::Channel& NullAudioBackend::channel(int index) const {
    static const Channel none;
    return valid(index) ? channels_[static_cast<size_t>(index)] : none;
}

int NullAudioBackend::playingCount() const {
    int n = 0;
    for (int i = 0; i < channelCount(); ++i) { n += isPlaying(i) ? 1 : 0; }
    return n;
}

}  // namespace cloudhop
