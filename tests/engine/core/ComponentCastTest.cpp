// Lookups by type answer from a table after the first look: the answers must stay those of
// dynamic_cast, including interfaces that sit at an offset inside a component.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using namespace cloudhop;

struct Hurtable {
    virtual ~Hurtable() = default;
    virtual int hurt() = 0;
    int padding[3] = {};
};
struct Scored {
    virtual ~Scored() = default;
    int score = 0;
};
struct Plain : Component {};
// The interfaces come after Component, so a Hurtable* is not the Component* of the same object.
struct Crate : Component, Scored, Hurtable {
    int hurt() override { return 1; }
};
struct HeavyCrate : Crate {
    int hurt() override { return 2; }
};

TEST(ComponentCast, LookupsByTypeMatchDynamicCastForEveryObjectOfAClass) {
    World world;
    for (int round = 0; round < 3; ++round) {  // the first round fills the table, later ones read it
        SceneObject& o = world.create("o");
        Plain& plain = o.add<Plain>();
        HeavyCrate& heavy = o.add<HeavyCrate>();
        Crate& crate = world.create("crate").add<Crate>();

        EXPECT_EQ(o.get<Hurtable>(), dynamic_cast<Hurtable*>(static_cast<Component*>(&heavy)));
        EXPECT_EQ(o.get<Hurtable>()->hurt(), 2);
        EXPECT_EQ(o.get<Scored>(), static_cast<Scored*>(&heavy));
        EXPECT_EQ(o.get<Crate>(), &heavy);
        EXPECT_EQ(o.get<Plain>(), &plain);
        EXPECT_EQ(crate.gameObject().get<HeavyCrate>(), nullptr);
        EXPECT_EQ(crate.gameObject().get<Hurtable>()->hurt(), 1);
        EXPECT_EQ(plain.get<Crate>(), &heavy);

        std::vector<Hurtable*> all;
        world.findObjectsOfType<Hurtable>(all);
        ASSERT_EQ(all.size(), static_cast<size_t>(2 * (round + 1)));
        EXPECT_EQ(all[all.size() - 2], static_cast<Hurtable*>(&heavy));
        EXPECT_EQ(all.back(), static_cast<Hurtable*>(&crate));
    }
}

}  // namespace
