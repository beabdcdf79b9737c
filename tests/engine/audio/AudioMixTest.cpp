// The counting tally on the level-finished panel asks for the same short sound every frame for
// seconds. These tests render such a burst the way the mixer does (each channel scaled and added
// with saturation, then the master limiter) and check that it comes out loud but never clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"

using namespace cloudhop;

namespace {

constexpr int kRate = 44100;
constexpr size_t kSamplesPerFrame = kRate / 60;

/// Remembers when each channel started and stopped a one-shot, in game frames.
class RecordingBackend : public NullAudioBackend {
public:
    struct Voice {
        uint64_t start;
        uint64_t stop;  // UINT64_MAX while it runs out on its own
        float volume;
    };
    int play(const AudioClip& clip, float volume, bool loop) override {
        const int ch = NullAudioBackend::play(clip, volume, loop);
        if (ch >= 0) {
            voiceOn.resize(std::max(voiceOn.size(), static_cast<size_t>(ch) + 1), -1);
            voiceOn[static_cast<size_t>(ch)] = static_cast<int>(voices.size());
            voices.push_back({frame(), UINT64_MAX, volume});
        }
        return ch;
    }
    void stop(int channel) override {
        if (isPlaying(channel) && static_cast<size_t>(channel) < voiceOn.size()) {
            voices[static_cast<size_t>(voiceOn[static_cast<size_t>(channel)])].stop = frame();
        }
        NullAudioBackend::stop(channel);
    }
    std::vector<Voice> voices;
    std::vector<int> voiceOn;  // by channel
};

WavWriter::Sound loadSound(const char* name) {
    std::ifstream in(std::string(CLOUDHOP_SOURCE_DIR) + "/assets/sounds/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavWriter::Sound s;
    std::string error;
    EXPECT_TRUE(WavWriter::decode(bytes, s, error)) << name << ": " << error;
    return s;
}

/// Stereo output of mono voices as the mixer sums them: each sample scaled by the channel's volume
/// times the master volume, added with saturation at 16 bits.
std::vector<int16_t> sumVoices(const WavWriter::Sound& clip, const std::vector<RecordingBackend::Voice>& voices,
                               float master, size_t totalSamples) {
    std::vector<int32_t> acc(totalSamples * 2, 0);
    std::vector<int16_t> out(totalSamples * 2, 0);
    for (const auto& v : voices) {
        const size_t begin = v.start * kSamplesPerFrame;
        const size_t end = std::min({totalSamples, begin + clip.samples.size(),
                                     v.stop == UINT64_MAX ? totalSamples : v.stop * kSamplesPerFrame});
        for (size_t i = begin; i < end; ++i) {
            const int32_t s = static_cast<int32_t>(std::lround(clip.samples[i - begin] * v.volume * master));
            for (size_t c = 0; c < 2; ++c) { acc[i * 2 + c] = std::clamp(acc[i * 2 + c] + s, -32768, 32767); }
        }
    }
    std::transform(acc.begin(), acc.end(), out.begin(), [](int32_t s) { return static_cast<int16_t>(s); });
    return out;
}

struct Level {
    int peak = 0;
    double clippedShare = 0;
};

Level measure(const std::vector<int16_t>& pcm) {
    Level l;
    size_t clipped = 0;
    for (int16_t s : pcm) {
        l.peak = std::max(l.peak, std::abs(static_cast<int>(s)));
        clipped += (s >= 32767 || s <= -32767) ? 1 : 0;
    }
    l.clippedShare = pcm.empty() ? 0 : static_cast<double>(clipped) / static_cast<double>(pcm.size());
    return l;
}

/// The tally's requests: one count sound every frame for five seconds at the panel's volume.
std::vector<RecordingBackend::Voice> tallyVoices(const AudioClip& clip) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend& backend = *owned;
    AudioSystem audio(std::move(owned));
    for (uint64_t frame = 1; frame <= 300; ++frame) { audio.play(clip, 0.3f, false, frame); }
    return backend.voices;
}

TEST(AudioMixTest, TheCountingTallyIsLoudButNeverClips) {
    const WavWriter::Sound coin = loadSound("coin.wav");
    ASSERT_EQ(coin.channels, 1);
    AudioClip clip("coin");
    clip.lengthSeconds = static_cast<float>(coin.seconds());
    const size_t total = 310 * kSamplesPerFrame;

    // Every request sounding in full at unity gain, as the mixer did: the fixture is the fault.
    std::vector<RecordingBackend::Voice> piled;
    for (uint64_t frame = 1; frame <= 300; ++frame) { piled.push_back({frame, UINT64_MAX, 0.3f}); }
    const Level before = measure(sumVoices(coin, piled, 1.0f, total));
    EXPECT_GT(before.clippedShare, 0.005);

    std::vector<int16_t> pcm = sumVoices(coin, tallyVoices(clip), 0.5f, total);
    Limiter::Settings settings;
    settings.inputGain = 2.0f;
    Limiter limiter(kRate, 2, settings);
    for (size_t at = 0; at < total; at += 1024) {
        limiter.process(pcm.data() + at * 2, std::min<size_t>(1024, total - at));
    }
    const Level after = measure(pcm);
    EXPECT_EQ(after.clippedShare, 0.0);
    EXPECT_LE(after.peak, static_cast<int>(32768 * 0.9f));
    EXPECT_GT(after.peak, 32768 / 4) << "the tally must still be heard";
}

TEST(AudioMixTest, OneClipHoldsAFewVoicesAndTheOldestGivesWay) {
    auto owned = std::make_unique<RecordingBackend>();
    RecordingBackend& backend = *owned;
    AudioSystem audio(std::move(owned));
    AudioClip coin("coin"), jump("jump"), music("music");
    coin.lengthSeconds = jump.lengthSeconds = 1;
    audio.play(music, 1, true, 1);
    audio.play(jump, 1, false, 1);
    std::vector<int> coinChannels;
    for (uint64_t f = 2; f < 2 + AudioSystem::kVoicesPerClip; ++f) {
        coinChannels.push_back(audio.play(coin, 1, false, f));
    }
    EXPECT_EQ(backend.playingCount(), 2 + AudioSystem::kVoicesPerClip);

    audio.play(coin, 1, false, 10);
    // Voices in order: music, jump, the coins, the new coin.
    ASSERT_EQ(backend.voices.size(), 3u + AudioSystem::kVoicesPerClip);
    EXPECT_EQ(backend.voices[2].stop, 10u) << "the oldest copy is stolen";
    for (size_t i = 0; i < backend.voices.size(); ++i) {
        if (i != 2) { EXPECT_EQ(backend.voices[i].stop, UINT64_MAX) << "voice " << i; }
    }
    EXPECT_EQ(backend.playingCount(), 2 + AudioSystem::kVoicesPerClip) << "music and other clips untouched";
    EXPECT_EQ(audio.played().size(), 3u + AudioSystem::kVoicesPerClip) << "every request is still recorded";
}

TEST(AudioMixTest, LimiterLeavesQuietSoundAloneAndEasesLoudSoundDown) {
    Limiter limiter(kRate, 1, Limiter::Settings{});
    const size_t n = kRate / 2;
    auto tone = [](size_t i, float amp) {
        return static_cast<int16_t>(std::lround(amp * 32767 * std::sin(static_cast<double>(i) * 0.05)));
    };
    std::vector<int16_t> quiet(n), loud(n), silence(n, 0);
    for (size_t i = 0; i < n; ++i) {
        quiet[i] = tone(i, 0.5f);
        loud[i] = tone(i, 1.0f);
    }
    std::vector<int16_t> out = quiet;
    limiter.process(out.data(), n);
    EXPECT_EQ(measure(out).peak, measure(quiet).peak) << "below the threshold nothing changes";
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);

    out = loud;
    limiter.process(out.data(), n);
    EXPECT_LE(measure(out).peak, static_cast<int>(32768 * 0.9f));
    EXPECT_EQ(measure(out).clippedShare, 0.0);
    float lowest = limiter.gain();
    EXPECT_LT(lowest, 0.95f);

    out = silence;
    limiter.process(out.data(), n / 10);
    EXPECT_GT(limiter.gain(), lowest) << "released gradually";
    EXPECT_LT(limiter.gain(), 0.999f);
    limiter.process(out.data(), n);
    EXPECT_NEAR(limiter.gain(), 1.0f, 1e-3);
}

}  // namespace
