#pragma once
// A monster hanging from a thread on a spring: held still (kinematic) until its volume releases it,
// then it drops and bounces. The thread is a two-point line from linePoint to the monster. Any hit
// kills it: it leaves its thread, jumps and falls out of the level. A respawn hangs it up again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class LineRenderer;
class Rigidbody;
class SpringJoint;
class Template;

class MonsterIV : public Component, public ICanTakeDamage, public IPlayerRespawnListener {
public:
    const AudioClip* soundDead = nullptr;
    const Template* deadFx = nullptr;
    int scoreRewarded = 200;
    /// The top end of the thread.
    Ref<SceneObject> linePoint;

    Vec3 startPosition;

    void Dead();

    static void describe(Describe<MonsterIV>& d);
    void start() override;
    void update() override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

private:
    void SetCollidersEnabled(bool on);

    Ref<LineRenderer> lineRenderer_;
    Ref<SpringJoint> springJoint_;
    Ref<Rigidbody> rigidBody_;
};

}  // namespace cloudhop
