/*
 * Exercises SoundManager through its static calls and reads the results back from AudioSystem,
 * whose log of played sounds gives the clip, volume and channel of each one. The backend is a null
 * one, so no sound device is involved. The level's music enters that log only once the loop has
 * stepped; tests about music step first, while tests about effects don't and so see a log free of
 * it.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"

using namespace cloudhop;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the loop goes before the world it was built on, and
    // the audio system and clips that the world and the manager point to go last.
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    AudioClip music{"level"}, other{"menu"}, jump{"jump"}, coin{"coin"};
    World world;
    FrameLoop loop{world};
    SoundManager* sound = nullptr;

    void SetUp() override {
        world.services().audio = &audio;
        loop.addSystem(audio);
        // The music fields are filled in before the batch ends, so the manager already has its
        // track when the batch completes.
        world.beginBatch();
        sound = &world.create("SoundManager").add<SoundManager>();
        sound->musicsGame = &music;
        // Differs on purpose from the 0.5 the tests expect, so a track heard at 0.1 would show
        // that the requested volume was used.
        sound->musicsGameVolume = 0.1f;
        world.endBatch();
    }
    std::vector<PlayedSound> played(const std::string& clip) const {
        std::vector<PlayedSound> out;
        // Matches by clip name and copies entries in log order, so index 0 is the earliest play of
        // that clip.
        for (const auto& s : audio.played()) {
            if (s.clip == clip) { out.push_back(s); }
        }
        return out;
    }
};

}  // namespace

TEST_F(SoundManagerTest, MakesALoopingMusicChannelAndAFullVolumeEffectsChannel) {
    EXPECT_EQ(SoundManager::Instance, sound);
    ASSERT_TRUE(sound->musicSource());
    ASSERT_TRUE(sound->sfxSource());
    EXPECT_NE(sound->musicSource().get(), sound->sfxSource().get());
    EXPECT_TRUE(sound->musicSource()->loop);
    EXPECT_FALSE(sound->sfxSource()->loop);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 1.0f);
}

TEST_F(SoundManagerTest, TheScenesMusicStartsAtTheChannelsVolumeWhateverIsAsked) {
    loop.step();
    const auto tracks = played("level");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_FLOAT_EQ(tracks[0].volume, 0.5f);
    EXPECT_TRUE(sound->musicSource()->isPlaying());
}

TEST_F(SoundManagerTest, EffectsSoundAtTheSquareOfTheChannelVolumeTimesTheirOwn) {
    SoundManager::PlaySfx(&jump, 0.5f);
    SoundManager::SetSoundVolume(0.5f);
    SoundManager::PlaySfx(&jump, 0.5f);
    SoundManager::PlaySfx(&coin);
    const auto jumps = played("jump");
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_FLOAT_EQ(jumps[0].volume, 0.5f);
    // The channel volume counts twice: 0.5 * 0.5 * 0.5 = 0.125. The earlier shot was made at
    // channel volume 1, giving 1 * 1 * 0.5 = 0.5, and the coin without a volume of its own gives
    // 0.25.
    EXPECT_FLOAT_EQ(jumps[1].volume, 0.125f);
    ASSERT_EQ(played("coin").size(), 1u);
    EXPECT_FLOAT_EQ(played("coin")[0].volume, 0.25f);
}

TEST_F(SoundManagerTest, EffectsOfOneFrameOverlap) {
    SoundManager::PlaySfx(&jump, 1);
    SoundManager::PlaySfx(&coin, 1);
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_NE(audio.played()[0].channel, audio.played()[1].channel);
    // Both still playing shows that the second effect did not cut off the first.
    EXPECT_TRUE(audio.isPlaying(audio.played()[0].channel));
    EXPECT_TRUE(audio.isPlaying(audio.played()[1].channel));
}

TEST_F(SoundManagerTest, ASecondTrackReplacesTheFirst) {
    loop.step();
    const int first = played("level").at(0).channel;
    SoundManager::PlayMusic(&other, 0.9f);
    EXPECT_EQ(sound->musicSource()->clip, &other);
    ASSERT_EQ(played("menu").size(), 1u);
    EXPECT_FLOAT_EQ(played("menu")[0].volume, 0.5f);
    // Accepts either outcome, the new track taking over the first one's channel or the first one
    // stopping. It fails only if the old track still plays while the new one has another channel.
    EXPECT_FALSE(audio.isPlaying(first) && played("menu")[0].channel != first);
}

TEST_F(SoundManagerTest, AMissingClipPlaysNothingOnEitherChannel) {
    SoundManager::PlaySfx(nullptr);
    SoundManager::PlaySfx(nullptr, 1);
    SoundManager::PlayMusic(nullptr);
    SoundManager::PlayMusic(nullptr, 1);
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(SoundManagerTest, WithoutASoundManagerPlayingIsHarmless) {
    // After this `sound` points to a destroyed object, so the checks below go through static
    // members.
    world.destroyNow(sound->gameObject());
    EXPECT_EQ(SoundManager::Instance, nullptr);
    SoundManager::PlaySfx(&jump, 1);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0);
}
