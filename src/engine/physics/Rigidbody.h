#pragma once
// Makes the object's physics body dynamic or kinematic. Without one, colliders are static.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class Rigidbody : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    bool fixedRotation = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool k);
    void setBodyType(BodyType t);
    /// World-frame force (continuous over the next step) or impulse (instant change of momentum).
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    /// Force in the body's own frame (rotated with it).
    void addRelativeForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    void* physicsBody = nullptr;  // owned by Physics
    Vec2 pendingVelocity;          // kept while no body exists yet
    float pendingAngularVelocity = 0;

    static void describe(Describe<Rigidbody>& d);
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace cloudhop
