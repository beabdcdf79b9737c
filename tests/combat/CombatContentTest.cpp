/*
 * Checks what the combat components accept from content. Templates are added as JSON text and then
 * spawned, and a refusal surfaces as a ContentError whose message must lead an author to the file,
 * object and field at fault. The last test reads the component registry instead, comparing default
 * values and making sure that running state can't be set from content.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/GiveDamageToPlayer.h"
#include "combat/RangeAttack.h"
#include "engine/core/ContentError.h"
#include "support/CombatWorld.h"

using namespace cloudhop;
using cloudhop::test::CombatWorld;

namespace {

class CombatContentTest : public ::testing::Test {
protected:
    CombatWorld w;

    /// The one-line refusal of instantiating `name`, or "" when it was accepted.
    std::string refusal(const std::string& name) {
        // Catches ContentError alone, so another kind of exception still fails the test. An
        // accepted template leaves its object in the world, where a test can go on to look at it.
        try {
            w.spawn(name);
        } catch (const ContentError& e) { return e.what(); }
        return "";
    }
};

}  // namespace

TEST_F(CombatContentTest, AGunLoadedWithSomethingThatIsNoProjectileIsRefusedNamingFileObjectAndField) {
    w.addTemplate("Rock", R"({"name": "Rock", "components": [{"type": "BoxCollider"}]})");
    w.addTemplate("Bolt", R"({"name": "Bolt", "components": [{"type": "SimpleProjectile"}]})");
    // Has no component of its own and is a projectile only through the template it copies.
    w.addTemplate("BigBolt", R"({"name": "BigBolt", "template": "@Bolt"})");
    // The gun sits on a child, so the message has to name Barrel and not just the root object.
    w.addTemplate("Gun", R"({"name": "Gun", "children": [{"name": "Barrel", "components": [
        {"type": "RangeAttack", "Projectile": "@Rock"}]}]})");
    w.addTemplate("GoodGun",
                  R"({"name": "GoodGun", "components": [{"type": "RangeAttack", "Projectile": "@BigBolt"}]})");
    w.addTemplate("SawGun", R"({"name": "SawGun", "components": [
        {"type": "PathedProjectileSpawner", "Projectile": "@Bolt"}]})");

    const std::string gun = refusal("Gun");
    EXPECT_NE(gun.find("templates/Gun.json"), std::string::npos) << gun;
    EXPECT_NE(gun.find("Barrel"), std::string::npos) << gun;
    // The closing quote ties the match to the end of a quoted field name; the bare word also
    // occurs in the part about the missing component.
    EXPECT_NE(gun.find("Projectile'"), std::string::npos) << gun;
    EXPECT_NE(gun.find("'Rock' has no Projectile component"), std::string::npos) << gun;

    // A copy of a projectile template is a projectile template; a straight shot is no pathed one.
    EXPECT_EQ(refusal("GoodGun"), "");
    // Bolt is accepted by a RangeAttack, so this refusal concerns the kind of projectile the
    // spawner needs.
    EXPECT_NE(refusal("SawGun").find("'Bolt' has no PathedProjectile component"), std::string::npos);

    // Unloaded guns and launchers aimed nowhere are refused too.
    w.addTemplate("BareGun", R"({"name": "BareGun", "components": [{"type": "RangeAttack"}]})");
    w.addTemplate("BlindLauncher", R"({"name": "BlindLauncher", "components": [
        {"type": "PathedProjectileSpawner", "Projectile": "@Saw"}]})");
    // Gives the launcher a projectile of the right kind, which leaves the absent Destination as
    // the reason for refusal. It is added after the launcher that mentions it, so the reference is
    // looked up at spawning.
    w.addTemplate("Saw", R"({"name": "Saw", "components": [{"type": "PathedProjectile"}]})");
    EXPECT_NE(refusal("BareGun").find("'RangeAttack.Projectile'"), std::string::npos) << refusal("BareGun");
    EXPECT_NE(refusal("BlindLauncher").find("'PathedProjectileSpawner.Destination'"), std::string::npos);
}

TEST_F(CombatContentTest, ANegativeDamageRateIsRefusedAndZeroIsAllowed) {
    // Negative and zero lie on either side of the rule: a wait can't be below 0, but no wait at
    // all is allowed.
    w.addTemplate("Lava", R"({"name": "Lava", "components": [{"type": "GiveDamageToPlayer", "rateDamage": -0.5}]})");
    w.addTemplate("Fire", R"({"name": "Fire", "components": [{"type": "GiveDamageToPlayer", "rateDamage": 0}]})");
    const std::string lava = refusal("Lava");
    EXPECT_NE(lava.find("templates/Lava.json"), std::string::npos) << lava;
    EXPECT_NE(lava.find("rateDamage"), std::string::npos) << lava;
    EXPECT_NE(lava.find("0 or more"), std::string::npos) << lava;
    // This call also spawns the object that the next check reads, so a refusal has to end the test
    // here.
    ASSERT_EQ(refusal("Fire"), "");
    EXPECT_EQ(w.named("Fire")[0]->get<GiveDamageToPlayer>()->rateDamage(), 0);
}

TEST(CombatDefaultsTest, FreshComponentsHoldTheirDocumentedDefaults) {
    struct Case {
        const char* type;
        const char* field;
        Value expected;
    };
    // Changing one of these defaults changes the behaviour of content that leaves the field out,
    // and other combat tests count on several of them.
    const Case cases[] = {
        {"MeleeAttack", "attackRate", Value(0.2)},
        {"MeleeAttack", "attackAfterTime", Value(0.15)},
        {"RangeAttack", "fireRate", Value(0.0)},
        {"SimpleProjectile", "soundHitEnemyVolume", Value(0.5)},
        {"PathedProjectile", "soundDestroyVolume", Value(0.5)},
        {"PathedProjectileSpawner", "spawnSoundVolume", Value(0.5)},
        {"GiveDamageToPlayer", "rateDamage", Value(0.2)},
        {"RayCastCheckCollision", "rayLengthBottom", Value(2.0)},
        {"RayCastCheckCollision", "rayBottomRange", Value(0.6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* type = ComponentRegistry::instance().find(c.type);
        ASSERT_NE(type, nullptr);
        const FieldInfo* f = type->field(c.field);
        ASSERT_NE(f, nullptr);
        // The tolerance covers single-precision rounding: 0.6 held as a float is about 0.60000002.
        EXPECT_NEAR(f->defaultValue.asNumber(), c.expected.asNumber(), 1e-6);
    }
    const FieldInfo* push = ComponentRegistry::instance().find("GiveDamageToPlayer")->field("pushPlayer");
    // Both numbers are exact in binary, so plain equality works here.
    EXPECT_EQ(push->defaultValue, Value(Value::Array{Value(0.0), Value(10.0)}));
    // State is dumped, never set from content.
    for (auto [type, field] : {std::pair{"MeleeAttack", "nextAttackTime"}, std::pair{"RangeAttack", "nextFireTime"},
                               std::pair{"SimpleProjectile", "Owner"}, std::pair{"RayCastCheckCollision", "State"},
                               std::pair{"GiveDamageToPlayer", "lastDamageTime"}}) {
        // Found but read-only: the field must stay in the registry to be dumped, while content may
        // not assign it.
        const FieldInfo* f = ComponentRegistry::instance().find(type)->field(field);
        ASSERT_NE(f, nullptr) << type << "." << field;
        EXPECT_TRUE(f->readOnly) << type << "." << field;
    }
}
