#pragma once
// One piece of a broken block's debris: flies off with a random speed and spin, starts colliding a
// moment later, then fades out and removes itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class BoxCollider;
class Rigidbody;
class SpriteRenderer;

class BlockDestroyEffect : public Component {
public:
    Vec2 forceMin;
    Vec2 forceMax;
    /// Seconds before the piece starts to fade.
    float timeToLive = 2;

    float alpha = 1;
    float colliderDelay = 0.3f;

    static void describe(Describe<BlockDestroyEffect>& d);
    void start() override;
    void update() override;

private:
    Ref<Rigidbody> body_;
    Ref<BoxCollider> box_;
    Ref<SpriteRenderer> renderer_;
    Color keptColor_;
};

}  // namespace cloudhop
