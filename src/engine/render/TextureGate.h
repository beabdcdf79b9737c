#pragma once
// Makes sure a texture's pixels are in the backend before it is drawn. A texture that cannot be
// loaded is reported once and then skipped, so a missing image costs one log line, not one a frame.
#include <unordered_set>

namespace cloudhop {

class RenderBackend;
class Texture;

class TextureGate {
public:
    /// True when `t` can be drawn now.
    bool ready(RenderBackend& backend, const Texture* t);
    void forgetFailures() { failed_.clear(); }

private:
    std::unordered_set<const Texture*> failed_;
};

}  // namespace cloudhop
