// Every placeable template earns its keep: each one is placed in at least one level a player reaches
// through the worlds (the labs and the sandbox do not count), so nothing we build and ship as a Tiled
// object type goes untried by players.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/TiledLoader.h"

using namespace cloudhop;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets";

// Templates that are never placed by hand, and why.
const std::set<std::string> kNeverPlaced = {
    // Spawned by other objects at run time.
    "PlayerBullet",
    "EnemyShot",
    "Saw",  // shots: the hero's, a shooter's, a launcher's (a saw with
            // no launcher has nowhere to fly and vanishes at once)
    "HitEffect",
    "SparkleEffect",
    "LauncherFlash",  // effects
    "BlockDebris",
    "PopGem",  // what breaks out of blocks and enemies
    "BossGate",
    "BossStone",  // raised by a boss arena's gate closer, thrown by a boss
    // Parts of the shared level template every level is built on.
    "Level",
    "CameraBoundEdge",
    "FadeIn",
    "LoadingOverlay",
    "FloatingText",
    "Background",
    // The heroes: the level places the Player, the chosen hero is put in at run time.
    "Sprout",
    "Frost",
    "Ember",
    // Debug and sandbox helpers.
    "SandboxCamera",
    "TriggerZone",
};

// Placeable, and still waiting for their level: reported on every run, not yet a failure. Once
// placed, the test asks for them to come off this list. (Empty: world 3-3 placed the last ones.)
const std::set<std::string> kNotYetPlaced = {};

bool isShippedLevel(const std::string& stem) { return stem.starts_with("world") || stem.starts_with("boss-"); }

std::set<std::string> templateNames() {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kAssets / "templates")) {
        if (e.path().extension() == ".json") { names.insert(e.path().stem().string()); }
    }
    return names;
}

// Object types and templates placed in the shipped levels.
std::set<std::string> placedInShippedLevels(std::vector<std::string>& levels) {
    std::set<std::string> placed;
    for (const auto& e : std::filesystem::directory_iterator(kAssets / "levels")) {
        const std::string stem = e.path().stem().string();
        if (e.path().extension() != ".tmx" || !isShippedLevel(stem)) { continue; }
        levels.push_back(stem);
        const TiledMap m = TiledLoader::loadMap(e.path().string());
        for (const TiledLayer& l : m.layers) {
            for (const TiledObject& o : l.objects) {
                if (!o.type.empty()) { placed.insert(o.type); }
                if (!o.templatePath.empty()) { placed.insert(std::filesystem::path(o.templatePath).stem().string()); }
            }
        }
    }
    return placed;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) { out += (out.empty() ? "" : ", ") + n; }
    return out;
}

}  // namespace

TEST(ShippedComponents, EveryPlaceableTemplateIsPlacedInAShippedLevel) {
    const std::set<std::string> templates = templateNames();
    std::vector<std::string> levels;
    const std::set<std::string> placed = placedInShippedLevels(levels);
    ASSERT_FALSE(levels.empty()) << "no shipped levels found";

    std::vector<std::string> missing, waiting, nowPlaced;
    for (const std::string& t : templates) {
        if (kNeverPlaced.contains(t) || placed.contains(t)) { continue; }
        (kNotYetPlaced.contains(t) ? waiting : missing).push_back(t);
    }
    for (const std::string& t : kNotYetPlaced) {
        if (placed.contains(t)) { nowPlaced.push_back(t); }
    }
    EXPECT_TRUE(missing.empty()) << "templates placed in no shipped level: " << joined(missing);
    EXPECT_TRUE(nowPlaced.empty()) << "placed now, take them off the waiting list: " << joined(nowPlaced);
    if (!waiting.empty()) { std::cout << "not yet placed in a shipped level: " << joined(waiting) << "\n"; }
}

TEST(ShippedComponents, EveryExclusionNamesATemplate) {
    // A template renamed or removed must not leave a stale excuse behind that would cover its successor.
    const std::set<std::string> templates = templateNames();
    for (const auto* list : {&kNeverPlaced, &kNotYetPlaced}) {
        for (const std::string& t : *list) { EXPECT_TRUE(templates.contains(t)) << "no template " << t; }
    }
}
