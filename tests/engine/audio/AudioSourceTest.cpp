/*
 * Plays clips through sources in a small world and checks what arrives at a backend whose channels
 * can be read back. A source reaches the audio system through the world's services; the system
 * picks a channel, records the request in played() and passes the sound on, and the tests use the
 * recorded channel number to look at the backend. Time moves only when the loop is stepped, so
 * clip lengths are counted in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"

using namespace cloudhop;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto b = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move below hands the backend to the audio system. It
        // stays usable only as long as audio lives.
        backend = b.get();
        audio = std::make_unique<AudioSystem>(std::move(b));
        // Sources find the system here, so it has to be set before a test makes one play.
        world.services().audio = audio.get();
        // The loop drives the audio clock; without this, sounds would not run out as frames pass.
        loop.addSystem(*audio);
        music.lengthSeconds = 30;
        hit.lengthSeconds = 0.1f;  // six frames
    }
    AudioSource& source(const char* name = "Sound") { return world.create(name).add<AudioSource>(); }
    // Volume on the channel after source, bus, master and mute have been applied.
    // PlayedSound::volume is the request before master and mute, which is why tests compare both.
    float heard(int channel) const { return backend->channel(channel).volume; }

    // Declared before the world so that the world (and its sources) go first.
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> audio;
    World world;
    FrameLoop loop{world};
    AudioClip music{"Theme"}, hit{"Hit"}, blip{"Blip"};  // blip: length unknown
};

TEST_F(AudioSourceTest, OneShotsOverlapOnTheirOwnChannels) {
    // Brings the loop to frame 1, so the frame recorded below cannot be mistaken for a counter
    // that never moved.
    loop.step();
    AudioSource& sfx = source();
    sfx.playOneShot(hit);
    sfx.playOneShot(hit, 0.5f);
    ASSERT_EQ(audio->played().size(), 2u);
    const PlayedSound a = audio->played()[0], b = audio->played()[1];
    EXPECT_NE(a.channel, b.channel);
    EXPECT_EQ(a.frame, 1u);
    EXPECT_EQ(a.clip, "Hit");
    EXPECT_FLOAT_EQ(b.volume, 0.5f);
    EXPECT_TRUE(backend->isPlaying(a.channel));
    EXPECT_TRUE(backend->isPlaying(b.channel));
    // A one-shot is not the source's own clip.
    EXPECT_FALSE(sfx.isPlaying());
}

// The sound manager plays an effect as a one-shot scaled by SoundVolume × volume on a source whose
// own volume is SoundVolume; what is heard is SoundVolume² × volume × master.
TEST_F(AudioSourceTest, OneShotVolumeIsSourceVolumeTimesScaleTimesMaster) {
    struct Case {
        float soundVolume, volume, master, expected;
    };
    // Second row: the scale passed is 0.5 × 0.5 = 0.25, and the source volume 0.5 brings it to
    // 0.125. Fourth row: 0.5 × 0.5 = 0.25 is recorded, and master 0.5 halves what is heard to
    // 0.125.
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, 0.5f},
        {0.5f, 0.5f, 1.0f, 0.125f},
        {0.8f, 1.0f, 1.0f, 0.64f},
        {0.5f, 1.0f, 0.5f, 0.125f},
    };
    AudioSource& sfx = source();
    for (const Case& c : cases) {
        audio->setMasterVolume(c.master);
        sfx.setVolume(c.soundVolume);
        sfx.playOneShot(hit, c.soundVolume * c.volume);
        const PlayedSound& p = audio->played().back();
        EXPECT_FLOAT_EQ(p.volume, c.soundVolume * c.soundVolume * c.volume) << c.soundVolume << " " << c.volume;
        EXPECT_FLOAT_EQ(heard(p.channel), c.expected) << c.soundVolume << " " << c.volume << " " << c.master;
    }
}

TEST_F(AudioSourceTest, MusicPlaysAtTheSourceVolumeAndLoopsUntilStopped) {
    AudioSource& m = source("Music");
    m.loop = true;
    m.volume = 0.5f;
    m.clip = &music;
    m.play();
    const int ch = audio->played().back().channel;
    EXPECT_FLOAT_EQ(heard(ch), 0.5f);
    // 3600 frames are 60 seconds, twice the 30 of the clip, so without looping the sound would
    // have ended.
    loop.run(60 * 60);  // far beyond the clip's length
    EXPECT_TRUE(m.isPlaying());
    m.stop();
    EXPECT_FALSE(m.isPlaying());
    EXPECT_EQ(backend->channel(ch).stops, 1);
}

// A source has at most one sound of its own clip: play() stops the running one before it starts
// the next, unlike playOneShot(), which adds a sound.
TEST_F(AudioSourceTest, PlayAgainRestartsWithTheNewClip) {
    AudioSource& m = source("Music");
    m.loop = true;
    m.clip = &music;
    m.play();
    const int first = audio->played().back().channel;
    loop.run(3);
    AudioClip other{"Boss"};
    m.clip = &other;
    m.play();
    const PlayedSound& again = audio->played().back();
    EXPECT_EQ(again.clip, "Boss");
    EXPECT_EQ(backend->channel(first).stops, 1);
    EXPECT_EQ(backend->playingCount(), 1);
    EXPECT_TRUE(m.isPlaying());
    // run(3) went from frame 0 to 3, so the new sound counts from there and not from the first
    // play.
    EXPECT_EQ(backend->channel(again.channel).startFrame, 3u);
}

TEST_F(AudioSourceTest, MasterVolumeAndMuteReachPlayingSounds) {
    AudioSource& m = source("Music");
    m.loop = true;
    m.volume = 0.5f;
    m.clip = &music;
    m.play();
    AudioSource& sfx = source();
    sfx.playOneShot(hit, 0.8f);
    const int mc = audio->played()[0].channel, sc = audio->played()[1].channel;

    audio->setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(heard(mc), 0.25f);
    EXPECT_FLOAT_EQ(heard(sc), 0.4f);
    // Out-of-range values are clamped to 0..1, not refused: 3 becomes 1 and -1 becomes 0.
    audio->setMasterVolume(3);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
    audio->setMasterVolume(-1);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.0f);
    // Back to full, so that the silence checked next can come from muting alone.
    audio->setMasterVolume(1);

    audio->setMuted(true);
    EXPECT_FLOAT_EQ(heard(mc), 0.0f);
    sfx.playOneShot(hit);
    EXPECT_FLOAT_EQ(heard(audio->played().back().channel), 0.0f);
    EXPECT_EQ(audio->played().size(), 3u);  // muted sounds are still recorded as asked
    EXPECT_FLOAT_EQ(audio->played().back().volume, 1.0f);
    audio->setMuted(false);
    // Muting must leave the stored volumes alone, or the source's 0.5 could not come back here.
    EXPECT_FLOAT_EQ(heard(mc), 0.5f);
}

// The music is the streamed clip; the player turns it and the effects separately.
TEST_F(AudioSourceTest, MusicAndEffectVolumesTurnTheirOwnBusOnly) {
    AudioClip theme{"Theme"};
    // This flag puts the clip on the Music bus. Looping does not decide it, as the looping effect
    // below shows.
    theme.streamed = true;
    theme.lengthSeconds = 30;
    AudioSource& m = source("Music");
    m.loop = true;
    m.clip = &theme;
    m.play();
    AudioSource& sfx = source();
    sfx.loop = true;  // a long effect, still an effect
    sfx.clip = &hit;
    sfx.play();
    const int mc = audio->played()[0].channel, sc = audio->played()[1].channel;

    audio->setBusVolume(AudioSystem::Bus::Music, 0);
    EXPECT_FLOAT_EQ(heard(mc), 0.0f);
    EXPECT_FLOAT_EQ(heard(sc), 1.0f);
    audio->setBusVolume(AudioSystem::Bus::Effects, 0.25f);
    audio->setMasterVolume(0.5f);
    // Bus and master multiply: 1 × 0.25 × 0.5 = 0.125.
    EXPECT_FLOAT_EQ(heard(sc), 0.125f);
    sfx.playOneShot(blip);
    EXPECT_FLOAT_EQ(heard(audio->played().back().channel), 0.125f) << "a new effect starts at the bus volume";
    audio->setBusVolume(AudioSystem::Bus::Music, 2);
    EXPECT_FLOAT_EQ(audio->busVolume(AudioSystem::Bus::Music), 1.0f);
    EXPECT_FLOAT_EQ(heard(mc), 0.5f);
}

TEST_F(AudioSourceTest, SetVolumeTurnsThePlayingSoundsOfTheSource) {
    AudioSource& sfx = source();
    sfx.loop = true;
    sfx.clip = &music;
    sfx.play();
    sfx.playOneShot(hit, 0.5f);
    const int own = audio->played()[0].channel, shot = audio->played()[1].channel;
    // Each sound keeps its own scale apart from the source volume, so a later change can be
    // applied to both: the clip goes to 0.4 and the one-shot to 0.4 × 0.5 = 0.2.
    sfx.setVolume(0.4f);
    EXPECT_FLOAT_EQ(heard(own), 0.4f);
    EXPECT_FLOAT_EQ(heard(shot), 0.2f);
    sfx.setVolume(7);
    EXPECT_FLOAT_EQ(sfx.volume, 1.0f);
}

TEST_F(AudioSourceTest, OneShotsLastTheirClipLengthOrOneFrame) {
    loop.step();
    AudioSource& sfx = source();
    sfx.playOneShot(hit);   // 0.1 s: frames 1..6
    sfx.playOneShot(blip);  // unknown length: frame 1 only
    const int h = audio->played()[0].channel, b = audio->played()[1].channel;
    loop.step();
    EXPECT_TRUE(backend->isPlaying(h));
    EXPECT_FALSE(backend->isPlaying(b));
    // Frame 2 plus 4 is the clip's sixth and last frame; the step after it ends the sound.
    loop.run(4);  // frame 6
    EXPECT_TRUE(backend->isPlaying(h));
    loop.step();
    EXPECT_FALSE(backend->isPlaying(h));
}

TEST_F(AudioSourceTest, PauseHoldsWhatIsLeftOfASound) {
    loop.step();
    source().playOneShot(hit);
    const int h = audio->played()[0].channel;
    audio->pauseAll(true);
    loop.run(20);
    EXPECT_TRUE(backend->isPlaying(h));
    audio->pauseAll(false);
    // The 20 paused frames use up none of the clip's six. After resuming it still plays for five
    // steps and is over on the sixth, just as without a pause.
    loop.run(5);
    EXPECT_TRUE(backend->isPlaying(h));
    loop.step();
    EXPECT_FALSE(backend->isPlaying(h));
}

TEST_F(AudioSourceTest, DeactivatingOrDisablingStopsEverythingTheSourcePlays) {
    for (bool deactivate : {true, false}) {
        AudioSource& s = source();
        s.loop = true;
        s.clip = &music;
        s.play();
        s.playOneShot(hit);
        // Also shows that the round before left nothing playing, since both rounds share the
        // backend.
        ASSERT_EQ(backend->playingCount(), 2);
        if (deactivate) {
            s.gameObject().setActive(false);
        } else {
            s.setEnabled(false);
        }
        EXPECT_EQ(backend->playingCount(), 0) << deactivate;
        s.play();
        s.playOneShot(hit);
        EXPECT_EQ(backend->playingCount(), 0) << "an inactive source plays nothing";
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsShown) {
    SceneObject& o = world.create("Ambience");
    // Hidden before the source is added, so clip and playOnAwake are already set when the object
    // first becomes active.
    o.setActive(false);
    AudioSource& s = o.add<AudioSource>();
    s.clip = &music;
    s.loop = true;
    s.playOnAwake = true;
    EXPECT_TRUE(audio->played().empty());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, AStaleChannelIsNeverStoppedForAnotherSource) {
    loop.step();
    AudioSource& a = source("A");
    a.playOneShot(blip);
    const int ch = audio->played().back().channel;
    loop.step();  // the blip is over; its channel is free again
    AudioSource& b = source("B");
    b.loop = true;
    b.clip = &music;
    b.play();
    // The checks below mean something only if b really got the channel that a used before.
    ASSERT_EQ(audio->played().back().channel, ch);
    // Channel numbers are reused, so a source must not act on a remembered number once its own
    // sound there has ended. Otherwise these two calls would silence b's loop.
    a.stop();
    a.setVolume(0);
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FLOAT_EQ(heard(ch), 1.0f);
}

TEST_F(AudioSourceTest, NoFreeChannelPlaysNothingAndSaysSo) {
    auto small = std::make_unique<NullAudioBackend>(1);
    AudioSystem tiny(std::move(small));
    // A result of 0 or more is a channel. This sound loops and so keeps the only channel busy for
    // the next call.
    EXPECT_GE(tiny.play(music, 1, true, 0), 0);
    // With no channel free the result is -1, and the request is still recorded with that number,
    // so callers must check it before using it as an index.
    EXPECT_EQ(tiny.play(hit, 1, false, 0), -1);
    EXPECT_EQ(tiny.played().back().channel, -1);
}

}  // namespace
