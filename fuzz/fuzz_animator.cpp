// Animator controllers on arbitrary JSON, resolved against the shipped sprites and sheets, then played
// on an object for a few seconds of frames while the input's own parameters are poked, so states,
// transitions, exit times and frame events all run. Refusals are expected; a crash, a sanitizer
// report or any other exception is a bug.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AnimatorLoader.h"
#include "engine/assets/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runner/Engine.h"

namespace {
std::shared_ptr<cloudhop::AssetCache> gAssets;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cloudhop::Log::instance().setEcho(false);
    gAssets = std::make_shared<cloudhop::AssetCache>((std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets").string());
    gAssets->loadAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    Log::instance().clear();
    AnimatorLoader::Resolver resolver{[](std::string_view n) { return gAssets->findSprite(n); },
                                      [](std::string_view n) { return gAssets->findSheet(n); }};
    std::unique_ptr<AnimatorController> controller;
    try {
        controller = AnimatorLoader::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "animators/fz.json", "fz", resolver);
    } catch (const ContentError&) { return 0; }
    EngineOptions o;
    o.sharedAssets = gAssets;
    o.loadSettings = false;
    Engine engine(std::move(o));
    SceneObject& obj = engine.world().create("Animated");
    obj.add<SpriteRenderer>();
    auto& animator = obj.add<Animator>();
    animator.controller = controller.get();
    animator.speed = 1.0f + static_cast<float>(size % 7);
    const auto& params = controller->parameters;
    for (int frame = 0; frame < 120; ++frame) {
        if (!params.empty()) {
            const AnimParam& p = params[static_cast<size_t>(frame) % params.size()];
            switch (frame % 4) {
            case 0:
                animator.setTrigger(p.name);
                break;
            case 1:
                animator.setBool(p.name, frame % 8 == 1);
                break;
            case 2:
                animator.setFloat(p.name, static_cast<float>(frame % 13) - 6.0f);
                break;
            default:
                animator.setInteger(p.name, frame % 5 - 2);
                break;
            }
        }
        engine.step();
        (void)animator.normalizedTime();
    }
    if (!controller->states.empty()) { animator.play(controller->states.back().name); }
    engine.step();
    return 0;
}
