/*
 * Takes a hanging monster through death and back by switching parts of one object off and on.
 * start() looks up the line, spring and body once, and the other methods test each before use, so
 * any of them may be absent. Dead() turns off the colliders, spring and line but leaves the object
 * active; the respawn call turns the same parts on again and makes the body kinematic.
 */
#include "enemies/MonsterIV.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "flow/GameManager.h"

namespace cloudhop {

void MonsterIV::describe(Describe<MonsterIV>& d) {
    d.field("soundDead", &MonsterIV::soundDead)
        .field("deadFx", &MonsterIV::deadFx)
        .field("scoreRewarded", &MonsterIV::scoreRewarded)
        .field("linePoint", &MonsterIV::linePoint)
        .required()
        .state("startPosition", &MonsterIV::startPosition)
        .state("lineRenderer", &MonsterIV::lineRenderer_)
        .state("springJoint", &MonsterIV::springJoint_)
        .state("rigidBody", &MonsterIV::rigidBody_)
        .op("Dead", &MonsterIV::Dead);
}

void MonsterIV::start() {
    lineRenderer_ = get<LineRenderer>();
    springJoint_ = get<SpringJoint>();
    rigidBody_ = get<Rigidbody>();
    startPosition = transform().position();
    // Whatever is missing is named once; the monster still hangs, shows and dies without it.
    const std::string who = "MonsterIV on '" + gameObject().path() + "'";
    if (!lineRenderer_) { logLine(who + " has no LineRenderer: its thread is not drawn"); }
    if (!springJoint_) { logLine(who + " has no SpringJoint: released, it falls without bouncing"); }
    if (!rigidBody_) { logLine(who + " has no Rigidbody: it is never released"); }
    // update() writes points 0 and 1 without a check, so the line must have two points from here
    // on.
    if (LineRenderer* line = lineRenderer_.get(); line && line->positions.size() != 2) { line->positions.resize(2); }
    // A template cannot know where it will hang: a spring tied to no body hangs from the thread's top.
    SpringJoint* joint = springJoint_.get();
    if (joint && !joint->connectedBody && linePoint) {
        joint->connectedAnchor = linePoint->transform().position().xy();
        // Switching an enabled joint off and on gives it a fresh start with the new anchor; a
        // disabled one stays disabled.
        if (joint->enabled()) {
            joint->setEnabled(false);
            joint->setEnabled(true);
        }
    }
}

void MonsterIV::update() {
    LineRenderer* line = lineRenderer_.get();
    if (!line) { return; }
    // If the top object is gone, the upper point keeps its last place while the lower one still
    // follows the monster.
    if (const SceneObject* top = linePoint.get()) { line->positions[0] = top->transform().position(); }
    line->positions[1] = transform().position();
}

void MonsterIV::Dead() {
    SoundManager::PlaySfx(soundDead);
    if (GameManager* gm = GameManager::Instance) { gm->AddPoint(scoreRewarded); }
    spawnCopy(world(), deadFx, transform().position(), 0);
    // With its colliders off the body falls through the ground, and no further contact can bring
    // it back to Dead(), which adds the score on each call.
    SetCollidersEnabled(false);
    if (SpringJoint* j = springJoint_.get()) { j->setEnabled(false); }
    if (LineRenderer* line = lineRenderer_.get()) { line->setEnabled(false); }
    if (Rigidbody* body = rigidBody_.get()) {
        // Still hanging (kinematic), the jump does nothing: it stays in the air until released.
        body->setVelocity({0, 0});
        // With the speed cleared just before, the push gives the same jump whether the monster was
        // dropping or bouncing up.
        body->addForce({0, 300});
    }
}

void MonsterIV::TakeDamage(float, Vec2, SceneObject*) { Dead(); }

void MonsterIV::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    transform().setPosition(startPosition);
    transform().setRotation(0);
    gameObject().setActive(true);
    SetCollidersEnabled(true);
    if (Rigidbody* body = rigidBody_.get()) {
        // A kinematic body keeps moving at the speed it had: it must hang still again.
        body->setKinematic(true);
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    // The spring comes on last, when the body is back at its start and at rest, so it does not
    // pull on one that is far away or moving.
    if (SpringJoint* j = springJoint_.get()) { j->setEnabled(true); }
    if (LineRenderer* line = lineRenderer_.get()) { line->setEnabled(true); }
}

// Picks colliders by type: one that is neither box nor circle keeps its setting through death and
// respawn.
void MonsterIV::SetCollidersEnabled(bool on) {
    for (const auto& c : gameObject().components()) {
        if (dynamic_cast<BoxCollider*>(c.get()) || dynamic_cast<CircleCollider*>(c.get())) { c->setEnabled(on); }
    }
}

CLOUDHOP_COMPONENT(MonsterIV)

}  // namespace cloudhop
