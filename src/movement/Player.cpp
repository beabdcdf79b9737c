/*
 * Input, attacks, damage and respawn write one shared velocity; update smooths it and adds
 * gravity, and lateUpdate spends it in a single Controller2D::Move per frame. The ground and wall
 * tests in update read the collision flags that the previous move left behind, so update has to
 * finish before the next move. What the player may do hangs on the life state: moving, jumping,
 * attacking and taking damage first ask isPlaying, and enter is where that state changes, with its
 * side effects.
 */
#include "movement/Player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PlayActions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/Controller2D.h"
#include "movement/IAttack.h"

namespace cloudhop {

namespace {
/// The knock-back of a hit has a fixed size, whatever force the hit carries.
constexpr float kKnockbackMinX = 10, kKnockbackMaxX = 15;
constexpr float kKnockbackMinY = 5, kKnockbackMaxY = 15;
// Replaces the velocity at death: a straight upward hop, which the gravity in update then turns
// into a fall.
constexpr Vec2 kDeathHop{0, 7};
const Color kHealthTextColor{1, 0, 0, 1};
}  // namespace

void Player::describe(Describe<Player>& d) {
    using P = Player;
    // Health, isPlaying and isFinish are registered through their getters, because the values
    // behind them are private.
    d.field("GodMode", &P::GodMode)
        .field("moveSpeed", &P::moveSpeed)
        .field("accelerationTimeAirborne", &P::accelerationTimeAirborne)
        .field("accelerationTimeGrounded", &P::accelerationTimeGrounded)
        .field("maxJumpHeight", &P::maxJumpHeight)
        .field("minJumpHeight", &P::minJumpHeight)
        .field("timeToJumpApex", &P::timeToJumpApex)
        .field("numberOfJumpMax", &P::numberOfJumpMax)
        .state("jumpsLeft", &P::jumpsLeft)
        .field("JumpEffect", &P::JumpEffect)
        .field("wallJumpClimb", &P::wallJumpClimb)
        .field("wallJumpOff", &P::wallJumpOff)
        .field("wallLeap", &P::wallLeap)
        .field("wallSlideSpeedMax", &P::wallSlideSpeedMax)
        .field("wallStickTime", &P::wallStickTime)
        .state("timeToWallUnstick", &P::timeToWallUnstick)
        .field("maxHealth", &P::maxHealth)
        .stateProperty("Health", &P::Health)
        .field("HurtEffect", &P::HurtEffect)
        .field("jumpSound", &P::jumpSound)
        .field("jumpSoundVolume", &P::jumpSoundVolume)
        .field("landSound", &P::landSound)
        .field("landSoundVolume", &P::landSoundVolume)
        .field("wallSlideSound", &P::wallSlideSound)
        .field("wallSlideSoundVolume", &P::wallSlideSoundVolume)
        .field("hurtSound", &P::hurtSound)
        .field("hurtSoundVolume", &P::hurtSoundVolume)
        .field("deadSound", &P::deadSound)
        .field("deadSoundVolume", &P::deadSoundVolume)
        .field("rangeAttackSound", &P::rangeAttackSound)
        .field("rangeAttackSoundVolume", &P::rangeAttackSoundVolume)
        .field("meleeAttackSound", &P::meleeAttackSound)
        .field("meleeAttackSoundVolume", &P::meleeAttackSoundVolume)
        .state("wasGrounded", &P::wasGrounded)
        .field("allowMeleeAttack", &P::allowMeleeAttack)
        .field("allowRangeAttack", &P::allowRangeAttack)
        .field("allowSlideWall", &P::allowSlideWall)
        .state("wallSlideAudio", &P::wallSlideAudio)
        .state("gravity", &P::gravity)
        .state("maxJumpVelocity", &P::maxJumpVelocity)
        .state("minJumpVelocity", &P::minJumpVelocity)
        .state("velocity", &P::velocity)
        .state("velocityXSmoothing", &P::velocityXSmoothing)
        .state("isFacingRight", &P::isFacingRight)
        .state("wallSliding", &P::wallSliding)
        .state("wallDirX", &P::wallDirX)
        .state("input", &P::input)
        .state("controller", &P::controller)
        .state("anim", &P::anim)
        .stateProperty("isPlaying", &P::isPlaying)
        .stateProperty("isFinish", &P::isFinish)
        .op("MoveLeft", &P::MoveLeft)
        .op("MoveRight", &P::MoveRight)
        .op("StopMove", &P::StopMove)
        .op("FallDown", &P::FallDown)
        .op("Jump", &P::Jump)
        .op("JumpOff", &P::JumpOff)
        .op("MeleeAttack", &P::MeleeAttack)
        .op("RangeAttack", &P::RangeAttack)
        .op("Kill", &P::Kill)
        .op("GameFinish", &P::GameFinish);
}

// A missing Controller2D is only logged. update then works with empty contacts and lateUpdate
// returns early, so the object stays in place while its other logic runs.
void Player::awake() {
    controller = get<Controller2D>();
    anim = get<Animator>();
    if (!controller) {
        logLine(gameObject().path() + ": Player needs a Controller2D on the same object; it will not move");
    }
}

void Player::start() {
    // From height = g * t^2 / 2. With the defaults (3 high, 0.4 s to the apex) gravity is -6 /
    // 0.16 = -37.5, the full jump starts at 37.5 * 0.4 = 15, and the short one at sqrt(75 * 1),
    // about 8.66. timeToJumpApex must not be zero. The three values are computed only here, so
    // changing the heights later has no effect on them.
    gravity = (maxJumpHeight * -2) / (timeToJumpApex * timeToJumpApex);
    maxJumpVelocity = std::fabs(gravity) * timeToJumpApex;
    minJumpVelocity = std::sqrt((std::fabs(gravity) + std::fabs(gravity)) * minJumpHeight);

    health_ = maxHealth;
    jumpsLeft = numberOfJumpMax;
    // The facing is read from the sign of the x scale, so an object placed mirrored starts out
    // facing left.
    isFacingRight = transform().localScale().x > 0;

    rangeAttack.reset();
    meleeAttack.reset();
    // The first live component of each type wins; when there is none the reference stays empty and
    // the attack does nothing.
    for (const auto& c : gameObject().components()) {
        if (c->isDestroyed()) { continue; }
        if (!rangeAttack && c->typeInfo().isA("RangeAttack")) { rangeAttack = c.get(); }
        if (!meleeAttack && c->typeInfo().isA("MeleeAttack")) { meleeAttack = c.get(); }
    }

    // The slide sound loops and must be stoppable, so it gets a source of its own instead of going
    // through PlaySound.
    AudioSource& slide = gameObject().add<AudioSource>();
    slide.playOnAwake = false;
    slide.loop = true;
    slide.clip = wallSlideSound;
    slide.volume = wallSlideSoundVolume;
    wallSlideAudio = &slide;

    // Until this call the state is Waiting, and moves, jumps, attacks and damage are ignored.
    enter(LifeState::Playing);
}

void Player::update() {
    const float dt = world().time().deltaTime;
    // Input comes first so that a key pressed now already steers this frame. The animator is fed
    // before the physics below, so it sees the wallSliding of the previous frame.
    ReadInput();
    UpdateAnimator();

    Controller2D* ctrl = controller.get();
    // Stands in for the contacts when there is no controller, so the code below needs no null
    // tests.
    const CollisionInfo noContact;
    const CollisionInfo& collisions = ctrl ? ctrl->collisions : noContact;

    // Also 1 when no wall is touched, so it means something only together with a wall contact;
    // with walls on both sides the left one wins.
    wallDirX = collisions.left ? -1 : 1;

    const float targetVelocityX = input.x * moveSpeed;
    // velocityXSmoothing is SmoothDamp's own memory between frames. The longer airborne time makes
    // steering in the air more sluggish than on the ground.
    velocity.x = Mathf::SmoothDamp(velocity.x, targetVelocityX, velocityXSmoothing,
                                   collisions.below ? accelerationTimeGrounded : accelerationTimeAirborne, dt);

    wallSliding = false;
    AudioSource* slideAudio = wallSlideAudio.get();
    // Only a falling player slides: one still rising along a wall keeps its jump.
    if (allowSlideWall && (collisions.left || collisions.right) && !collisions.below && velocity.y < 0) {
        wallSliding = true;
        if (slideAudio && slideAudio->clip && !slideAudio->isPlaying()) { slideAudio->play(); }
        // The cap is applied before this frame's gravity is added. With the defaults and a 0.02 s
        // frame, the move is made at -3 - 0.75 = -3.75.
        if (velocity.y < -wallSlideSpeedMax) { velocity.y = -wallSlideSpeedMax; }
        if (timeToWallUnstick > 0) {
            // Held on the wall: pushing away only lets go once it has lasted wallStickTime.
            velocityXSmoothing = 0;
            velocity.x = 0;
            // With a wall on the left (wallDirX -1) only input.x = 1 runs the timer down. Letting
            // go or pressing towards the wall refills it, so the push away has to be unbroken.
            if (input.x != 0 && input.x != static_cast<float>(wallDirX)) {
                timeToWallUnstick -= dt;
            } else {
                timeToWallUnstick = wallStickTime;
            }
        } else {
            // The timer has run out, or this is the first slide. The smoothed velocity.x is left
            // alone for this frame, which lets the player come off the wall, and the hold is armed
            // again.
            timeToWallUnstick = wallStickTime;
        }
    } else if (slideAudio && slideAudio->isPlaying()) {
        // Reached as soon as the slide ends for whatever reason, since the loop would not end by
        // itself.
        slideAudio->stop();
    }

    // Added on the ground too, so a standing player enters Move with a small downward speed, which
    // lateUpdate clears again on contact.
    velocity.y += gravity * dt;

    // wasGrounded turns the contact into an edge, so the landing sound plays once per landing and
    // not on every grounded frame.
    if (collisions.below && !wasGrounded) {
        wasGrounded = true;
        PlaySound(landSound, landSoundVolume);
    } else if (!collisions.below && wasGrounded) {
        wasGrounded = false;
    }
}

void Player::lateUpdate() {
    Controller2D* ctrl = controller.get();
    if (!ctrl) { return; }
    // A dead body below the level has nowhere left to fall: it rests there, casting no more rays,
    // until a respawn (or the end of the level).
    if (!isPlaying() && !ctrl->HandlePhysic && LevelManager::Instance) {
        // The top edge is tested so that the whole body is below, not just its feet. Without a box
        // the position has to do.
        const BoxCollider* box = ctrl->boxcollider.get();
        const float top = box ? box->bounds().max().y : transform().position().y;
        if (LevelManager::Instance->IsBelowLevel(top)) {
            // update goes on adding gravity to a resting body, so the speed is cleared each frame
            // or it would keep growing.
            velocity = Vec3{0, 0, 0};
            return;
        }
    }
    // velocity is in units per second, so it is scaled to this frame's distance here. input goes
    // along because Move needs the wish to drop through a platform.
    ctrl->Move(velocity * world().time().deltaTime, input, false);
    // Without this, gravity would pile up while standing and a step off a ledge would begin at a
    // high fall speed; under a ceiling the player would hang until gravity had used up the jump.
    if (ctrl->collisions.above || ctrl->collisions.below) { velocity.y = 0; }
}

void Player::ReadInput() {
    const Input* in = world().services().input;
    if (!in) { return; }
    using A = PlayActions;
    // Left wins when both directions are held. input is not cleared each frame, so a direction set
    // by another caller of MoveLeft or MoveRight lasts until something replaces it.
    if (in->action(A::MoveLeft)) {
        MoveLeft();
    } else if (in->action(A::MoveRight)) {
        MoveRight();
    } else if (in->actionUp(A::MoveLeft) || in->actionUp(A::MoveRight)) {
        StopMove();
    }

    // Read on the press only, and after left and right, so it replaces the run for this frame. A
    // direction that is still held takes input back on the next one.
    if (in->actionDown(A::Down)) {
        input = {0, -1};
    } else if (in->actionUp(A::Down)) {
        StopMove();
    }

    // Press before release: a tap that begins and ends within one frame still jumps, and is then
    // cut to the short jump.
    if (in->actionDown(A::Jump)) { Jump(); }
    if (in->actionUp(A::Jump)) { JumpOff(); }

    if (in->actionDown(A::Shoot)) { RangeAttack(); }
    if (in->actionDown(A::Punch)) { MeleeAttack(); }
}

void Player::UpdateAnimator() {
    Animator* a = anim.get();
    if (!a) { return; }
    const Controller2D* ctrl = controller.get();
    // Taken from the input and not from velocity.x, so it drops to 0 at once on release while the
    // body is still slowing down.
    a->setFloat("speed", std::fabs(input.x));
    a->setFloat("height_speed", velocity.y);
    a->setBool("isGrounded", ctrl && ctrl->collisions.below);
    a->setBool("isWall", wallSliding);
}

// Turns the player by mirroring its scale. The flag is derived from the new scale, so the two
// cannot drift apart.
void Player::Flip() {
    Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().setLocalScale(s);
    isFacingRight = s.x > 0;
}

void Player::MoveLeft() {
    if (!isPlaying()) { return; }
    // Overwrites y as well, which ends a request to drop down.
    input = {-1, 0};
    if (isFacingRight) { Flip(); }
}

void Player::MoveRight() {
    if (!isPlaying()) { return; }
    input = {1, 0};
    if (!isFacingRight) { Flip(); }
}

void Player::StopMove() { input = {0, 0}; }

void Player::FallDown() { input = {0, -1}; }

void Player::Jump() {
    if (!isPlaying()) { return; }

    // The wall is tried before the ground and the air. A wall jump returns early and leaves
    // jumpsLeft untouched.
    if (wallSliding) {
        const float away = static_cast<float>(-wallDirX);
        // With a wall on the left, away is 1. By default, pressing left climbs with (4, 14), no
        // direction drops off with (6, 8), and pressing right leaps with (10, 14).
        if (input.x == static_cast<float>(wallDirX)) {
            velocity.x = away * wallJumpClimb.x;
            velocity.y = wallJumpClimb.y;
        } else if (input.x == 0) {
            velocity.x = away * wallJumpOff.x;
            velocity.y = wallJumpOff.y;
            Flip();
        } else {
            velocity.x = away * wallLeap.x;
            velocity.y = wallLeap.y;
            Flip();
        }
        PlaySound(jumpSound, jumpSoundVolume);
        return;
    }

    const Controller2D* ctrl = controller.get();
    if (ctrl && ctrl->collisions.below) {
        velocity.y = maxJumpVelocity;
        spawnCopy(world(), JumpEffect, transform().position(), transform().rotation());
        PlaySound(jumpSound, jumpSoundVolume);
        jumpsLeft = numberOfJumpMax;
        return;
    }

    // In the air: every attempt spends a jump, even one that no longer takes off.
    jumpsLeft -= 1;
    // With numberOfJumpMax = 2 a ground jump sets the count to 2; the first press in the air makes
    // it 1 and takes off, the second makes it 0 and does nothing. With 1 there is no air jump.
    if (jumpsLeft >= 1) {
        velocity.y = minJumpVelocity;
        spawnCopy(world(), JumpEffect, transform().position(), transform().rotation());
        PlaySound(jumpSound, jumpSoundVolume);
    }
}

// Letting go early shortens a jump: a rise at 15 is cut to about 8.66. Once the speed is below
// that, or the player is falling, nothing changes. An air jump starts exactly at this limit, so it
// cannot be shortened.
void Player::JumpOff() {
    if (velocity.y > minJumpVelocity) { velocity.y = minJumpVelocity; }
}

void Player::MeleeAttack() {
    if (!isPlaying() || !allowMeleeAttack) { return; }
    Component* found = meleeAttack.get();
    auto* attack = dynamic_cast<IAttack*>(found);
    // An empty reference is normal and returns quietly on the next line. The check is for a
    // component that has the right type name but does not implement IAttack.
    if (!CLOUDHOP_CHECK(attack || !found, "the melee attack found by type name does not attack")) { return; }
    // Attack may refuse; animation and sound follow only an attack that was accepted.
    if (!attack || !attack->Attack()) { return; }
    if (Animator* a = anim.get()) { a->setTrigger("melee_attack"); }
    PlaySound(meleeAttackSound, meleeAttackSoundVolume);
}

void Player::RangeAttack() {
    if (!isPlaying() || !allowRangeAttack) { return; }
    // Fire spends a bullet when it accepts the shot.
    Component* found = rangeAttack.get();
    auto* attack = dynamic_cast<IAttack*>(found);
    if (!CLOUDHOP_CHECK(attack || !found, "the ranged attack found by type name does not attack")) { return; }
    if (!attack || !attack->Attack()) { return; }
    if (Animator* a = anim.get()) { a->setTrigger("range_attack"); }
    PlaySound(rangeAttackSound, rangeAttackSoundVolume);
}

// The force is used directly as a velocity, with no mass or frame time. SetForce discards the
// current motion, AddForce keeps it.
void Player::SetForce(Vec2 force) { velocity = Vec3{force.x, force.y, 0}; }

void Player::AddForce(Vec2 force) { velocity += Vec3{force.x, force.y, 0}; }

void Player::TakeDamage(float damage, Vec2 force, SceneObject* instigator) {
    if (!isPlaying()) { return; }

    // Sound and effect come before the GodMode test, so a hit still shows on a player who loses no
    // health and is not knocked back.
    PlaySound(hurtSound, hurtSoundVolume);
    // Without an instigator the player's own position serves as the source of the hit.
    const Vec3 source = instigator ? instigator->transform().position() : transform().position();
    spawnCopy(world(), HurtEffect, source, 0);

    if (GodMode) { return; }

    health_ -= static_cast<int>(damage);  // truncation toward zero: 1.9 takes 1
    if (health_ <= 0) {
        if (LevelManager::Instance) {
            LevelManager::Instance->KillPlayer();
        } else {
            Kill();  // a scene without a level manager still lets the player die
        }
    }

    // A zero force means damage without knock-back. Any other force only switches the knock-back
    // on; its size comes from the player's own speed.
    if (force.x == 0 && force.y == 0) { return; }
    const float sideX = Mathf::Sign(transform().position().x - source.x);
    // A player on the ground is not falling, whatever this frame's gravity has added before the move
    // that cancels it: a hit landing between the two pushes it as a damage zone does.
    const Controller2D* ctrl = controller.get();
    const float vy = ctrl && ctrl->collisions.below && velocity.y < 0 ? 0.f : velocity.y;
    // Pushes away from the source and against the vertical motion. Running at 3 gives 10 sideways,
    // falling at -8 gives 8 upwards, and rising at 20 gives -15.
    SetForce({sideX * Mathf::Clamp(std::fabs(velocity.x), kKnockbackMinX, kKnockbackMaxX),
              -Mathf::Sign(vy) * Mathf::Clamp(std::fabs(vy), kKnockbackMinY, kKnockbackMaxY)});
}

void Player::GiveHealth(int hp, SceneObject* /*instigator*/) {
    // Healing stops at maxHealth, but the text shows the amount offered: 5 points at 8 of 10 give
    // 10 and show +5.
    health_ = std::min(health_ + hp, maxHealth);
    if (GameManager::Instance) {
        GameManager::Instance->ShowFloatingText("+" + std::to_string(hp), transform().position().xy(),
                                                kHealthTextColor);
    }
}

void Player::Kill() {
    // A second kill while already dead does nothing, so the hop, the sound and the trigger happen
    // once per death.
    if (!isPlaying()) { return; }
    enter(LifeState::Dead);
}

void Player::RespawnAt(Vec2 pos) {
    transform().setPosition(Vec3{pos.x, pos.y, 0});
    // Back at rest: a player that died falling must not arrive at the checkpoint still falling.
    velocity = Vec3{0, 0, 0};
    // SmoothDamp would otherwise carry the old run over into the new life.
    velocityXSmoothing = 0;
    enter(LifeState::Playing);
    health_ = maxHealth;
    if (Animator* a = anim.get()) {
        a->setFloat("speed", 0);
        a->setFloat("height_speed", 0);
        a->setBool("isGrounded", true);
        a->setBool("isWall", false);
        a->setTrigger("reset");
    }
    std::vector<BoxCollider*> boxes;
    gameObject().getAll(boxes);
    // Switches on every box and circle collider of the object, whatever had disabled it.
    for (BoxCollider* b : boxes) { b->setEnabled(true); }
    std::vector<CircleCollider*> circles;
    gameObject().getAll(circles);
    for (CircleCollider* c : circles) { c->setEnabled(true); }
    // Undoes what the Dead case in enter switched off.
    if (Controller2D* ctrl = controller.get()) { ctrl->HandlePhysic = true; }
}

void Player::GameFinish() {
    // Bosses read isFinish to stand down once the level is won.
    enter(LifeState::Finished);
}

void Player::enter(LifeState s) {
    if (state_ == LifeState::Finished && s != LifeState::Finished) { return; }
    state_ = s;
    switch (s) {
    case LifeState::Dead:
        // Clearing the input makes the run speed die away, since a dead player no longer accepts a
        // direction.
        StopMove();
        PlaySound(deadSound, deadSoundVolume);
        if (AudioSource* slide = wallSlideAudio.get(); slide && slide->isPlaying()) { slide->stop(); }
        if (Animator* a = anim.get()) { a->setTrigger("dead"); }
        SetForce(kDeathHop);
        // Kill can be called without any damage, so the health is brought in line here.
        health_ = 0;
        if (Controller2D* ctrl = controller.get()) { ctrl->HandlePhysic = false; }
        break;
    case LifeState::Finished:
        StopMove();
        if (Animator* a = anim.get()) { a->setTrigger("finish"); }
        break;
    case LifeState::Waiting:
    case LifeState::Playing:
        break;  // a respawn's reset is RespawnAt's: the first start has nothing to reset
    }
}

void Player::PlaySound(const AudioClip* clip, float volume) {
    // In a scene without a SoundManager these sounds are simply dropped.
    if (SoundManager::Instance) { SoundManager::PlaySfx(clip, volume); }
}

CLOUDHOP_COMPONENT(Player)

}  // namespace cloudhop
