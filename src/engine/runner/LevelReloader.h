#pragma once
// Reloads the running scene from disk while the game runs (F5 in a window, or a watched file that
// changed). The scene file and every template are read again and built on the side first, so an
// edit that is refused leaves the running scene exactly as it was, with the reason logged and shown
// over it. The scene that replaces the running one is built from the very bytes the trial read.
#include <string>
#include <utility>

#include "engine/assets/TiledLoader.h"

namespace cloudhop {

class Engine;

class LevelReloader {
public:
    explicit LevelReloader(Engine& engine, TiledFileReader files = TiledLoader::diskReader())
        : engine_(engine), files_(std::move(files)) {}

    /// True when the fresh scene now runs (from its start); false when it was refused, with the
    /// one-line reason in refusal().
    bool reload();
    const std::string& refusal() const { return refusal_; }

    /// The name of the object that shows a refusal over the running scene.
    static constexpr const char* kNoticeName = "ReloadRefused";

private:
    bool refuse(const std::string& reason);

    Engine& engine_;
    TiledFileReader files_;
    std::string refusal_;
};

}  // namespace cloudhop
