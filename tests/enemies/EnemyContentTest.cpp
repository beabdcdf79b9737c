// Enemy and spawner content that cannot work as written: refused at load naming file, object and
// field where one field is wrong, one log line and a working rest where a part is left out.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyWorld.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "objects/AutoSpawn.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

TEST(EnemyContentTest, AShooterLoadedWithSomethingThatIsNoProjectileIsRefused) {
    EnemyWorld e;
    std::string refusal;
    try {
        e.enemy(Vec2{5, 0.9f}, R"("isUseProjectile": true, "projectile": "@Puff")", "MonsterSimpleAI", "Gunner");
    } catch (const ContentError& err) { refusal = err.what(); }
    EXPECT_NE(refusal.find("templates/Gunner"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("MonsterSimpleAI.projectile"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("'Puff' has no Projectile component"), std::string::npos) << refusal;
}

TEST(EnemyContentTest, ASnailWithoutItsAnimatorIsRefused) {
    EnemyWorld e;
    std::string refusal;
    try {
        e.enemy(Vec2{5, 0.4f}, "", "MonsterSnail", "Shy");
    } catch (const ContentError& err) { refusal = err.what(); }
    EXPECT_NE(refusal.find("templates/Shy"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("anim"), std::string::npos) << refusal;
}

TEST(EnemyContentTest, LeftOutPartsAreOneLogLineAndTheRestStillWorks) {
    EnemyWorld e;
    e.ground(2, 20, 0.5f);
    // No PointSpawn on a shooter that would leave an item: it neither shoots nor drops, but walks and dies.
    e.w.addTemplate("Bare", R"({"name": "Bare", "layer": "Enemies", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [0.8, 0.8]},
        {"type": "Controller2D", "collisionMask": "Default"},
        {"type": "MonsterSimpleAI", "isUseProjectile": true, "shootableLayer": "Default|Player",
         "projectile": "@Shot", "fireRate": 0.1, "spawnItemWhenDead": "@Puff"}]})");
    auto& bare = *e.w.spawn("Bare", {5, 0.9f, 0}).get<EnemyAI>();
    e.w.addTemplate("Empty", R"({"name": "Empty", "components": [{"type": "AutoSpawn", "autoSpawn": true}]})");
    e.w.spawn("Empty");
    e.frames(60);
    EXPECT_EQ(
        Log::instance().count("MonsterSimpleAI on 'Bare' has no PointSpawn: it neither shoots nor leaves an item"), 1u);
    EXPECT_EQ(Log::instance().count("AutoSpawn on 'Empty' has no SpawnObjects: it spawns nothing"), 1u);
    EXPECT_TRUE(e.w.named("Shot").empty());
    EXPECT_LT(e.x(bare), 4.5f) << "it still walks";
    bare.TakeDamage(1, {0, 0}, &e.w.player().gameObject());
    EXPECT_TRUE(bare.isDead());
    EXPECT_TRUE(e.w.named("Puff").empty());
}
