/*
 * Compares the checked-in sounds and music with what their sources render, and measures length,
 * level, offset and loop joins on the decoded files. Music is also rendered again from its score
 * and set against the shipped Ogg file sample by sample. The Synth tests work on small signals and
 * texts built in place, where the right sample counts, pitches and error fields can be worked out
 * by hand. Levels come from Mixdown::peakDb for peaks and from rmsDb, declared ahead of its
 * definition, for average loudness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "AssetFiles.h"
#include "engine/assets/SoundInfo.h"
#include "engine/core/ContentError.h"
#include "sfxgen/Mixdown.h"
#include "sfxgen/Score.h"
#include "sfxgen/SfxGenerator.h"
#include "sfxgen/SoundEffect.h"

using namespace cloudhop;
using namespace cloudhop::testing_assets;

TEST(SfxGenerator, CheckedInSoundIsExactlyWhatTheSourcesRender) {
    OutputSet out = SfxGenerator::generate(CLOUDHOP_SOURCE_DIR);
    ASSERT_NE(out.find("assets/sounds/jump.wav"), nullptr);
    ASSERT_NE(out.find("assets/music/level.ogg"), nullptr);
    EXPECT_EQ(out.differences(CLOUDHOP_SOURCE_DIR), std::vector<std::string>{})
        << "run the regen-assets target and commit the result";
}

TEST(SfxGenerator, EffectsAreShortMonoAndBelowClipping) {
    for (const char* name : {"jump", "land", "hurt", "dead", "checkpoint", "hurryup", "timeup", "gameover", "levelwon",
                             "click", "wallslide", "coin", "punch", "shoot", "boss_roar", "boss_attack", "boss_dead"}) {
        WavWriter::Sound s = loadWav(std::string("assets/sounds/") + name + ".wav");
        EXPECT_EQ(s.channels, 1) << name;
        EXPECT_EQ(s.sampleRate, 44100) << name;
        EXPECT_GT(s.seconds(), 0.02) << name;
        EXPECT_LT(s.seconds(), 2.5) << name;
        double peak = Mixdown::peakDb(s.samples);
        EXPECT_LE(peak, -2.9) << name;
        EXPECT_GE(peak, -13.0) << name;
    }
}

// Every shipped sound and music file is centred on zero: an offset costs headroom and thumps when a
// sound starts or stops.
TEST(SfxGenerator, ShippedAudioHasNoDcOffset) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CLOUDHOP_SOURCE_DIR) + "/assets/sounds")) {
        if (entry.path().extension() != ".wav") { continue; }
        const std::string rel = "assets/sounds/" + entry.path().filename().string();
        EXPECT_LT(std::abs(Mixdown::dcOffset(loadWav(rel).samples)), 0.005) << rel;
        ++files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CLOUDHOP_SOURCE_DIR) + "/assets/music")) {
        if (entry.path().extension() != ".ogg") { continue; }
        const std::string rel = "assets/music/" + entry.path().filename().string();
        EXPECT_LT(std::abs(Mixdown::dcOffset(loadOgg(rel).samples)), 0.005) << rel;
        ++files;
    }
    // Shows that the loops met at least one file, since they would otherwise pass without checking
    // anything.
    EXPECT_GT(files, 0);
}

TEST(Synth, DcRemovalKeepsOneShotEndsAndLoopJoins) {
    // A decaying pulse with a heavy offset, as an unbalanced square wave gives.
    std::vector<double> shot(4410);
    for (size_t i = 0; i < shot.size(); ++i) {
        // A quarter of each period is at 1.0 and the rest at -0.2, so before the decay its mean is
        // 0.25 - 0.15 = 0.1. The first sample is exactly 1.0, which the check at the end relies
        // on.
        shot[i] = (i % 100 < 25 ? 1.0 : -0.2) * (1.0 - double(i) / shot.size());
    }
    std::vector<double> loop(4410);
    for (size_t i = 0; i < loop.size(); ++i) {
        // Ten whole cycles fit the buffer, so the sine itself meets its start. Its largest step is
        // about 2 * pi * 10 / 4410 = 0.014, which leaves the join below the limit of 0.02 if
        // removing the 0.3 adds no jump.
        loop[i] = 0.3 + std::sin(2 * 3.141592653589793 * 10 * double(i) / loop.size());
    }
    Mixdown::removeDc(shot, 44100, false);
    Mixdown::removeDc(loop, 44100, true);
    for (const auto* mix : {&shot, &loop}) {
        double sum = 0;
        for (double v : *mix) { sum += v; }
        EXPECT_LT(std::abs(sum / double(mix->size())), 1e-9);
    }
    EXPECT_NEAR(shot.front(), 1.0, 1e-9);  // a one-shot's first sample is left where the fade-in finds it
    EXPECT_LT(std::abs(loop.front() - loop.back()), 0.02);  // and a loop still runs into its start
}

// The score count plays its tick once a step for seconds on end: it must stay a soft tick.
double rmsDb(const std::vector<int16_t>& s);

TEST(SfxGenerator, TheCountTickIsShortAndSoft) {
    const WavWriter::Sound tick = loadWav("assets/sounds/tick.wav");
    EXPECT_LT(tick.seconds(), 0.06);
    EXPECT_LT(rmsDb(tick.samples), -18.0);
    EXPECT_LT(Mixdown::peakDb(tick.samples), -9.0);
}

// A loop is seamless when stepping from its last sample to its first is no bigger a jump than the
// steps inside it.
static void expectSeamlessLoop(const std::vector<int16_t>& s, const std::string& name) {
    ASSERT_GT(s.size(), 100u);
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) { steps.push_back(std::abs(s[i] - s[i - 1])); }
    std::sort(steps.begin(), steps.end());
    // The limit is the 99th percentile of the inner steps and not the largest, so a few sharp
    // attacks cannot hide a click at the join. With 101 samples there are 100 steps and the index
    // is 99, the last one.
    EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]) << name;
}

// Average level in dB relative to a full scale of 32768. The sum is of squares, hence the factor
// 10 instead of 20: a constant 16384 gives 10 * log10(0.25) = -6.02. Silence gives minus infinity,
// and an empty vector gives no number.
double rmsDb(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) { sum += double(v) * v; }
    return 10 * std::log10(sum / double(s.size()) / (32768.0 * 32768.0));
}

TEST(SfxGenerator, LoopsAreSeamless) {
    expectSeamlessLoop(loadWav("assets/sounds/wallslide.wav").samples, "wallslide");
    for (const char* name : {"menu", "level", "boss", "cave", "fortress"}) {
        WavWriter::Sound s = loadOgg(std::string("assets/music/") + name + ".ogg");
        expectSeamlessLoop(s.samples, name);
        EXPECT_EQ(s.sampleRate, 22050);
        EXPECT_GE(s.seconds(), 20.0) << name;
        EXPECT_LE(s.seconds(), 35.0) << name;
        EXPECT_LE(Mixdown::peakDb(s.samples), -1.0) << name;
    }
}

// The shipped music is the score's own mix, compressed: as long to the sample, as loud, close in
// every sample, and a fraction of the PCM's size.
TEST(SfxGenerator, MusicShipsAsTheScoresMixInVorbis) {
    for (const char* name : {"menu", "level", "boss", "cave", "fortress"}) {
        const std::string rel = std::string("assets-src/music/") + name + ".txt";
        std::string text;
        ASSERT_TRUE(readFileText(repo(rel), text)) << rel;
        const WavWriter::Sound mix = Score::parse(text, rel).render();
        const std::string shipped = std::string("assets/music/") + name + ".ogg";
        const WavWriter::Sound ogg = loadOgg(shipped);
        ASSERT_EQ(ogg.channels, mix.channels) << name;
        // Fatal, because the loop below walks both buffers with one index.
        ASSERT_EQ(ogg.samples.size(), mix.samples.size()) << name;
        // The game reads the length from the headers, without decoding.
        EXPECT_NEAR(SoundInfo::lengthSeconds(repo(shipped)), mix.seconds(), 1e-3) << name;
        EXPECT_NEAR(rmsDb(ogg.samples), rmsDb(mix.samples), 0.25) << name;
        std::vector<int16_t> error(mix.samples.size());
        for (size_t i = 0; i < error.size(); ++i) {
            // The difference of two 16-bit samples can need 17 bits. Without the clamp 32767 -
            // (-32768) = 65535 would wrap to -1, and a huge error would look like a tiny one.
            error[i] = static_cast<int16_t>(std::clamp(ogg.samples[i] - mix.samples[i], -32768, 32767));
        }
        EXPECT_LT(rmsDb(error), rmsDb(mix.samples) - 20) << name << ": the error is under a tenth of the signal";
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(readFileBytes(repo(shipped), bytes));
        // PCM takes two bytes a sample, so the file must stay under a quarter of that. For 30 s of
        // mono at 22050 Hz the limit is 1323000 / 4 = 330750 bytes.
        EXPECT_LT(bytes.size() * 4, mix.samples.size() * 2) << name;
    }
}

TEST(SfxGenerator, VorbisRefusesWhatItCannotEncode) {
    struct Bad {
        WavWriter::Sound sound;
        float quality;
        const char* needle;
    };
    // Each row breaks one thing: 300 samples are whole frames for three channels, so the channel
    // count is what is refused there, while 301 samples leave half a frame in stereo.
    const Bad bad[] = {
        {{3, 22050, std::vector<int16_t>(300, 0)}, 0.4f, "channels"},
        {{1, 22050, {}}, 0.4f, "sample frames"},
        {{2, 22050, std::vector<int16_t>(301, 0)}, 0.4f, "sample frames"},
        {{1, 0, std::vector<int16_t>(300, 0)}, 0.4f, "sample rate"},
    };
    for (const Bad& b : bad) {
        OggVorbis::Settings settings;
        settings.quality = b.quality;
        std::string error;
        // Failure shows as an empty result together with a message, and both are checked.
        EXPECT_TRUE(OggVorbis::encode(b.sound, settings, error).empty()) << b.needle;
        EXPECT_NE(error.find(b.needle), std::string::npos) << error;
    }
    WavWriter::Sound out;
    std::string error;
    EXPECT_FALSE(OggVorbis::decode(std::vector<uint8_t>(100, 'x'), out, error));
    EXPECT_FALSE(error.empty());
}

TEST(Synth, NoteNames) {
    struct Case {
        const char* note;
        double hz;
    };
    // Equal temperament around a4: c4 lies nine semitones lower, so it is 440 * 2^(-9/12) =
    // 261.6256 Hz. Octave numbers change at c, which puts bb3 eleven semitones below a4.
    const Case cases[] = {{"a4", 440.0},     {"c4", 261.6256}, {"f#5", 739.9888},
                          {"bb3", 233.0819}, {"b3", 246.9417}, {"eb5", 622.2540}};
    for (const Case& c : cases) {
        double hz = 0;
        ASSERT_TRUE(VoiceParams::noteFrequency(c.note, hz)) << c.note;
        EXPECT_NEAR(hz, c.hz, 0.001) << c.note;
    }
    double hz = 0;
    for (const char* bad : {"h4", "c", "c#", "cx4", "c10"}) {
        EXPECT_FALSE(VoiceParams::noteFrequency(bad, hz)) << bad;
    }
}

TEST(Synth, LengthPeakAndPitchFollowTheParameters) {
    // With attack, decay and release at 0 the hold is the whole length: 0.5 s * 8000 = 4000
    // samples.
    SoundEffect fx = SoundEffect::parse(SourceObject::parse(
        R"({"rate": 8000, "peakDb": -6, "layers": [{"wave": "sine", "freq": 500, "attack": 0, "decay": 0,
            "sustain": 1, "hold": 0.5, "release": 0}]})",
        "t.json"));
    WavWriter::Sound s = fx.render();
    EXPECT_EQ(s.samples.size(), 4000u);
    EXPECT_NEAR(Mixdown::peakDb(s.samples), -6.0, 0.01);
    // 500 Hz over 0.5 s crosses zero upwards about 250 times.
    int ups = 0;
    for (size_t i = 1; i < s.samples.size(); ++i) { ups += s.samples[i - 1] < 0 && s.samples[i] >= 0; }
    EXPECT_NEAR(ups, 250, 2);
}

TEST(Synth, EffectErrorsNameTheLayerAndField) {
    struct Bad {
        const char* json;
        const char* field;
    };
    // Apart from the named field the texts rely on defaults, so a new required field would change
    // which error comes first. An unknown key such as wobble is refused, not ignored.
    const Bad bad[] = {
        {R"({"layers": [{"wave": "kazoo"}]})", "wave"},
        {R"({"layers": [{"freq": "z9"}]})", "freq"},
        {R"({"layers": [{"sustain": 2}]})", "sustain"},
        {R"({"layers": [{"wobble": 1}]})", "wobble"},
        {R"({"layers": []})", "layers"},
        {R"({"peakDb": 3, "layers": [{}]})", "peakDb"},
    };
    for (const Bad& b : bad) {
        try {
            SoundEffect::parse(SourceObject::parse(b.json, "fx.json"));
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field, b.field) << e.what();
            EXPECT_EQ(e.file, "fx.json");
        }
    }
}

TEST(Synth, ScoreLaysOutNotesAndRefusesBadScores) {
    const std::string head = "tempo 120\nrate 8000\ninstrument lead wave=square\ndrum k wave=sine freq=100 hold=0\n";
    // At tempo 120 a beat lasts 0.5 s and a step a quarter of it, 0.125 s. A dash holds the note
    // for one more step and a dot is a rest. The pattern has 8 steps and is played twice, giving
    // 16.
    Score s = Score::parse(head + "pattern a\nlead c5 - - . e5 . . .\ndrums k . . . k . . .\nend\nsong a a\n", "m.txt");
    EXPECT_EQ(s.steps, 16);
    EXPECT_DOUBLE_EQ(s.seconds(), 16 * 0.125);
    ASSERT_EQ(s.events.size(), 8u);  // two notes and two drums, twice
    // c5 held for three steps: its gate (without the half release it rings over) spans 0.375 s.
    const VoiceParams& c5 = s.events[0].voice;
    EXPECT_NEAR(c5.attack + c5.decay + c5.hold + c5.release * 0.5, 0.375, 1e-9);
    // Exactly 2 s at 8000 Hz: nothing is added for a release that rings past the last step.
    EXPECT_EQ(s.render().samples.size(), 16000u);

    const std::pair<std::string, std::string> bad[] = {
        {head + "pattern a\nlead c5 .\ndrums k . .\nend\nsong a\n", "steps"},
        {head + "pattern a\nlead q5\nend\nsong a\n", "not a note"},
        {head + "pattern a\nbass c3\nend\nsong a\n", "no instrument"},
        {head + "pattern a\ndrums x\nend\nsong a\n", "no drum"},
        {head + "pattern a\nlead c5\nsong a\n", "song"},
        {head + "song b\n", "no pattern"},
        {head + "pattern a\nlead c5\nend\n", "no song"},
    };
    for (const auto& [text, needle] : bad) {
        try {
            Score::parse(text, "m.txt");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, LoopCrossfadeJoinsTheEnds) {
    // A ramp that jumps back at the loop point becomes continuous once folded.
    std::vector<double> ramp;
    for (int i = 0; i < 150; ++i) { ramp.push_back(i / 150.0); }
    // Keeps 100 samples and blends the 50 after them into the start. Sample 0 thus becomes nearly
    // the old sample 100, the natural successor of sample 99, where the plain cut would drop from
    // 0.66 to 0. The end of the kept part lies beyond the blend and must stay as it was.
    Mixdown::crossfadeLoop(ramp, 100, 50);
    ASSERT_EQ(ramp.size(), 100u);
    EXPECT_NEAR(ramp.front(), 100 / 150.0, 0.02);  // starts where the end left off
    EXPECT_NEAR(ramp.back(), 99 / 150.0, 1e-12);
}
