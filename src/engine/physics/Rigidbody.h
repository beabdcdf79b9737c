#pragma once
// Makes the object's physics body dynamic or kinematic. Without one, colliders are static. After
// each physics step the body's position and rotation are written to the object's transform; moving
// the transform moves (teleports) the body. A disabled Rigidbody, or one on an inactive object,
// holds its body still and keeps its velocity for when it is enabled again.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

inline constexpr EnumEntry kBodyTypeNames[] = {{0, "Dynamic"}, {1, "Kinematic"}, {2, "Static"}};
inline std::span<const EnumEntry> enumEntries(BodyType) { return kBodyTypeNames; }

class Rigidbody : public Component {
public:
    // Written directly, these take effect at the next physics step; the setters apply at once.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    bool fixedRotation = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool k);
    void setBodyType(BodyType t);
    void setGravityScale(float s);
    void setMass(float m);
    /// World-frame force (continuous over the next step: Δv = F/m × step) or impulse (instant:
    /// Δv = J/m). Only a dynamic body responds.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    /// Force in the body's own frame (rotated with it).
    void addRelativeForce(Vec2 force, ForceMode mode = ForceMode::Force);
    /// Torque in N·m (impulse: N·m·s) about the centre of mass.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    void* physicsBody = nullptr;  // owned by Physics
    Vec2 pendingVelocity;         // kept while no body exists yet
    float pendingAngularVelocity = 0;

    static void describe(Describe<Rigidbody>& d);
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void settingsChanged();
};

}  // namespace cloudhop
