/*
 * Plays short generated sounds through the real SDL backend and checks channels, volumes and log
 * lines. The fixture writes WAV files for effects and Ogg Vorbis files for streamed music, then
 * hands out clips that point at them. Some tests go through AudioSystem, which applies master
 * volume and mute; others drive the backend directly. Tests that need a device skip themselves
 * where the backend reports none, and the last one asks for a missing driver on purpose.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/authoring/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"

using namespace cloudhop;

namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
    SdlAudioBackendTest() {
        Log::instance().setEcho(false);
        // The log is shared by the whole process, so it is emptied here for the tests that count
        // lines.
        Log::instance().clear();
    }
    AudioClip& clip(const std::string& name, double seconds) {
        WavWriter::Sound s;
        s.channels = 1;
        // A constant level is enough, since the tests look at length and channel state, not at
        // what is heard.
        s.samples.assign(static_cast<size_t>(seconds * s.sampleRate), 1000);
        std::string error;
        const std::string path = (dir / (name + ".wav")).string();
        EXPECT_TRUE(WavWriter::write(path, s, error)) << error;
        clips.push_back(std::make_unique<AudioClip>(name));
        clips.back()->path = path;
        clips.back()->lengthSeconds = static_cast<float>(seconds);
        return *clips.back();
    }
    /// Music as the game ships it: an Ogg Vorbis file, streamed.
    AudioClip& music(const std::string& name, double seconds) {
        WavWriter::Sound s;
        s.channels = 1;
        s.sampleRate = 22050;
        for (size_t i = 0; i < static_cast<size_t>(seconds * s.sampleRate); ++i) {
            s.samples.push_back(static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05)));
        }
        std::string error;
        const std::vector<uint8_t> bytes = OggVorbis::encode(s, {}, error);
        EXPECT_FALSE(bytes.empty()) << error;
        const std::string path = (dir / (name + ".ogg")).string();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before a backend opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        clips.push_back(std::make_unique<AudioClip>(name));
        clips.back()->path = path;
        // Sends the clip down the streaming path, where it plays on kStreamChannel and not on an
        // effect channel.
        clips.back()->streamed = true;
        return *clips.back();
    }

    test::TempFolder dir;
    // Held by pointer so that the references handed out by clip() and music() survive when the
    // vector grows.
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(SdlAudioBackendTest, PlaysOnChannelsWithTheMasterVolumeApplied) {
    auto owned = std::make_unique<SdlAudioBackend>();
    // Taken before ownership moves to the AudioSystem. The object itself stays where it is, so the
    // reference is good for as long as `audio` lives.
    SdlAudioBackend& backend = *owned;
    if (!backend.available()) { GTEST_SKIP() << "no audio driver here"; }
    AudioSystem audio(std::move(owned));
    AudioClip& song = music("music", 2.0);
    AudioClip& coin = clip("coin", 1.0);
    audio.setMasterVolume(0.5f);

    const int m = audio.play(song, 1.0f, true, 1);
    const int c = audio.play(coin, 0.5f, false, 1);
    EXPECT_EQ(m, SdlAudioBackend::kStreamChannel);
    ASSERT_GE(c, 0);
    EXPECT_NE(m, c);
    EXPECT_TRUE(audio.isPlaying(m));
    EXPECT_TRUE(audio.isPlaying(c));
    EXPECT_EQ(backend.mixerVolume(m), 64);  // 1 × master 0.5 of 128
    // Clip volume and master multiply: 0.5 × 0.5 × 128 = 32.
    EXPECT_EQ(backend.mixerVolume(c), 32);
    // Master and mute reach music and effects already playing.
    audio.setMasterVolume(1);
    EXPECT_EQ(backend.mixerVolume(m), 128);
    EXPECT_EQ(backend.mixerVolume(c), 64);
    audio.setMuted(true);
    EXPECT_EQ(backend.mixerVolume(m), 0);
    EXPECT_EQ(backend.mixerVolume(c), 0);
    audio.setMuted(false);

    // Paused sounds still count as playing: they go on when the window is back.
    audio.pauseAll(true);
    EXPECT_TRUE(backend.paused());
    EXPECT_TRUE(audio.isPlaying(m));
    audio.pauseAll(false);
    audio.stop(m);
    EXPECT_FALSE(audio.isPlaying(m));
    // Stopping the music must leave the effect alone. The coin lasts a full second so that it is
    // still running here.
    EXPECT_TRUE(audio.isPlaying(c));
}

TEST_F(SdlAudioBackendTest, ANewStreamedClipTakesOverTheStream) {
    auto owned = std::make_unique<SdlAudioBackend>();
    SdlAudioBackend& backend = *owned;
    if (!backend.available()) { GTEST_SKIP() << "no audio driver here"; }
    AudioSystem audio(std::move(owned));
    AudioClip& menu = music("menu", 1.0);
    AudioClip& level = music("level", 1.0);
    const int first = audio.play(menu, 1.0f, true, 1);
    // Both songs get the same channel number, so the number cannot tell them apart; the serial is
    // what changes when a new clip takes the channel.
    const uint64_t menuSerial = audio.channelSerial(first);
    audio.setChannelVolume(first, 0.25f);
    const int second = audio.play(level, 0.5f, true, 2);
    ASSERT_EQ(first, second);
    // The menu's source no longer owns the channel, so stopping it later leaves the level's music on.
    EXPECT_NE(audio.channelSerial(second), menuSerial);
    EXPECT_TRUE(audio.isPlaying(second));
    // 0.5 × 128 = 64. Had the 0.25 set for the menu stuck to the channel, the new song would not
    // start at its own volume.
    EXPECT_EQ(backend.mixerVolume(second), 64);
    // A one-shot stream (not looping) ends on its own.
    AudioClip& sting = music("sting", 0.05);
    const int once = audio.play(sting, 1.0f, false, 3);
    // Polls for up to 200 × 5 ms, about a second, for a sound of 0.05 s, so a slow machine does
    // not fail the test and a fast one does not wait.
    for (int i = 0; i < 200 && audio.isPlaying(once); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(audio.isPlaying(once));
}

TEST_F(SdlAudioBackendTest, WhenEveryChannelIsBusyTheOldestEffectGivesWay) {
    SdlAudioBackend backend;
    if (!backend.available()) { GTEST_SKIP() << "no audio driver here"; }
    AudioClip& loop = clip("loop", 1.0);
    // Long enough that no effect ends by itself while the channels fill up, which would leave a
    // free one for the extra sound.
    AudioClip& fx = clip("fx", 3.0);
    // Not a streamed clip, so the loop takes one of the kChannels effect channels. It is the
    // oldest sound of all, yet it must survive because it loops.
    const int music = backend.play(loop, 1, true);
    std::vector<int> channels;
    // One channel fewer than kChannels, as the loop holds the other. After this none is free.
    for (int i = 0; i < SdlAudioBackend::kChannels - 1; ++i) { channels.push_back(backend.play(fx, 1, false)); }
    const int extra = backend.play(fx, 1, false);
    ASSERT_GE(extra, 0);
    EXPECT_EQ(extra, channels.front());  // the first effect stopped for the newest
    EXPECT_TRUE(backend.isPlaying(music));
}

TEST_F(SdlAudioBackendTest, AClipThatCannotLoadIsReportedOnce) {
    SdlAudioBackend backend;
    if (!backend.available()) { GTEST_SKIP() << "no audio driver here"; }
    struct Case {
        const char* file;
        bool streamed;
        const char* line;
    };
    // The last two cases expect the same line for the same clip name, and each must log it again.
    // Being reported once therefore cannot hang on the name alone.
    const Case cases[] = {
        {"missing.wav", false, "audio: cannot load sound 'ghost'"},
        {"missing.ogg", true, "audio: cannot open music 'ghost'"},
        {"not-vorbis.ogg", true, "audio: cannot open music 'ghost'"},
    };
    std::ofstream((dir / "not-vorbis.ogg").string()) << "OggS, but only in name";
    for (const Case& k : cases) {
        Log::instance().clear();
        // A new clip for each case, so a failure remembered from the case before does not silence
        // this one.
        clips.push_back(std::make_unique<AudioClip>("ghost"));
        AudioClip& ghost = *clips.back();
        ghost.path = (dir / k.file).string();
        ghost.streamed = k.streamed;
        EXPECT_EQ(backend.play(ghost, 1, true), -1) << k.file;
        EXPECT_EQ(backend.play(ghost, 1, false), -1) << k.file;
        EXPECT_FALSE(backend.prepare(ghost)) << k.file;
        EXPECT_FALSE(backend.isPlaying(SdlAudioBackend::kStreamChannel)) << k.file;
        size_t lines = 0;
        // Counts the lines that begin with the expected text; whatever follows it in the line does
        // not matter. Two plays and a prepare all fail, yet the count has to be 1.
        for (const std::string& l : Log::instance().tail()) { lines += l.rfind(k.line, 0) == 0; }
        EXPECT_EQ(lines, 1u) << k.file;
    }
}

TEST_F(SdlAudioBackendTest, WithoutADeviceTheGameIsSilentNotBroken) {
    // An audio driver that does not exist stands for a machine without sound.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may overwrite the storage that getenv points into. Later
    // `old` serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "cloudhop-no-such-driver", 1);
    {
        auto owned = std::make_unique<SdlAudioBackend>();
        const bool available = owned->available();
        AudioSystem audio(std::move(owned));
        if (available) {
            // GTEST_SKIP returns from the test, so the variable has to be put back before it; the
            // restore at the end would not be reached.
            if (old) {
                setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
            } else {
                unsetenv("SDL_AUDIODRIVER");
            }
            GTEST_SKIP() << "audio was already open in this process";
        }
        AudioClip& c = clip("coin", 0.2);
        EXPECT_EQ(audio.play(c, 1, false, 1), -1);
        EXPECT_FALSE(audio.isPlaying(0));
        // With no device these calls have nothing to act on. They must neither crash nor add to
        // the log lines counted below.
        audio.setMasterVolume(0.3f);
        audio.pauseAll(true);
        audio.pauseAll(false);
        audio.stop(0);
    }
    // Runs after the block has destroyed the AudioSystem and its backend. Later tests in this
    // process would otherwise ask for the missing driver too.
    if (old) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    size_t lines = 0;
    for (const std::string& l : Log::instance().tail()) { lines += l.rfind("audio: no sound device", 0) == 0; }
    // One notice for the whole run, however many calls found no device.
    EXPECT_EQ(lines, 1u);
}

}  // namespace
