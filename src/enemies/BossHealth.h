#pragma once
// What the three bosses share about their health: the bar filled at the start, a hit that costs a
// fixed share whatever its damage, and the common part of a death (its sound, the bar gone, the
// colliders off, the level won).
namespace cloudhop {

class AudioClip;
class HealthBarEnemy;
class SceneObject;

class BossHealth {
public:
    /// The bar, if any, shows `health` out of `health`.
    static void FillBar(HealthBarEnemy* bar, float health);
    /// Takes `damagePerHit` off a living boss and shows what is left; true when this hit killed.
    static bool TakeHit(float& health, float damagePerHit, bool& isDead, HealthBarEnemy* bar);
    /// Plays the death sound, hides the bar's object and turns off every box and circle collider.
    static void Fall(SceneObject& boss, const AudioClip* deadSound, HealthBarEnemy* bar);
    /// The boss's death wins the level.
    static void WinLevel();
};

}  // namespace cloudhop
