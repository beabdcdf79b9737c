#pragma once

namespace cloudhop {

/// An attack the player triggers: the melee strike and the gun both answer whether they took it, so
/// the player plays its animation and sound only for an attack that happened.
class IAttack {
public:
    virtual ~IAttack() = default;
    /// True when the attack was accepted (not cooling down, a bullet to spend, ...).
    virtual bool Attack() = 0;
};

}  // namespace cloudhop
