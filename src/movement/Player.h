#pragma once
// The player character: input to velocity (smoothed run, jump physics from a wanted height and
// time, air jumps, wall slide and wall jumps), moved once per frame through its Controller2D; health,
// damage with a fixed knock-back, death and respawn; attacks, animation and sounds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class Animator;
class AudioClip;
class AudioSource;
class Controller2D;
class Template;

class Player : public Component, public ICanTakeDamage {
public:
    bool GodMode = false;
    float moveSpeed = 3;
    float accelerationTimeAirborne = 0.2f;
    float accelerationTimeGrounded = 0.1f;
    float maxJumpHeight = 3;
    float minJumpHeight = 1;
    float timeToJumpApex = 0.4f;
    int numberOfJumpMax = 1;
    int jumpsLeft = 0;
    const Template* JumpEffect = nullptr;

    Vec2 wallJumpClimb{4, 14};
    Vec2 wallJumpOff{6, 8};
    Vec2 wallLeap{10, 14};
    float wallSlideSpeedMax = 3;
    float wallStickTime = 0.25f;
    float timeToWallUnstick = 0;

    int maxHealth = 10;
    const Template* HurtEffect = nullptr;

    const AudioClip* jumpSound = nullptr;
    float jumpSoundVolume = 0.5f;
    const AudioClip* landSound = nullptr;
    float landSoundVolume = 0.5f;
    const AudioClip* wallSlideSound = nullptr;
    float wallSlideSoundVolume = 0.5f;
    const AudioClip* hurtSound = nullptr;
    float hurtSoundVolume = 0.5f;
    const AudioClip* deadSound = nullptr;
    float deadSoundVolume = 0.5f;
    const AudioClip* rangeAttackSound = nullptr;
    float rangeAttackSoundVolume = 0.5f;
    const AudioClip* meleeAttackSound = nullptr;
    float meleeAttackSoundVolume = 0.5f;

    bool wasGrounded = false;
    bool allowMeleeAttack = false;
    bool allowRangeAttack = false;
    bool allowSlideWall = false;

    /// The attack components on this object (either may be absent), found by type name.
    Ref<Component> rangeAttack;
    Ref<Component> meleeAttack;
    Ref<AudioSource> wallSlideAudio;

    float gravity = 0;
    float maxJumpVelocity = 0;
    float minJumpVelocity = 0;
    Vec3 velocity;
    float velocityXSmoothing = 0;
    bool isFacingRight = true;
    bool wallSliding = false;
    int wallDirX = 1;
    /// x in {-1, 0, 1}; y = -1 asks to drop through a one-way platform.
    Vec2 input;
    Ref<Controller2D> controller;
    Ref<Animator> anim;

    int Health() const { return health_; }
    /// Where the player is in its life; the flags below are read from it.
    enum class LifeState { Waiting, Playing, Dead, Finished };
    LifeState lifeState() const { return state_; }
    bool isPlaying() const { return state_ == LifeState::Playing; }
    bool isFinish() const { return state_ == LifeState::Finished; }

    void MoveLeft();
    void MoveRight();
    void StopMove();
    void FallDown();
    void Jump();
    void JumpOff();
    void MeleeAttack();
    void RangeAttack();
    void SetForce(Vec2 force);
    void AddForce(Vec2 force);
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void GiveHealth(int hp, SceneObject* instigator);
    void Kill();
    void RespawnAt(Vec2 pos);
    void GameFinish();

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    static void describe(Describe<Player>& d);

private:
    /// The play actions (keys, pads and the on-screen buttons) to the operations above.
    void ReadInput();
    void UpdateAnimator();
    void Flip();
    void PlaySound(const AudioClip* clip, float volume);

    int health_ = 0;
    /// The one place the life state changes. A won level is final: nothing brings the player back
    /// into play from it.
    void enter(LifeState s);

    LifeState state_ = LifeState::Waiting;
};

}  // namespace cloudhop
