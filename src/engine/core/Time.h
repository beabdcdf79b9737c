#pragma once
// Game time for one world. Frames are fixed: 1/60 s of real time, scaled by `timeScale`.
#include <cstdint>

namespace cloudhop {

struct Time {
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr float kPhysicsStep = 0.02f;

    double time = 0;      ///< scaled game time, seconds
    float deltaTime = 0;  ///< scaled length of this frame
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    double physicsAccumulator = 0;

    void advanceFrame() {
        ++frameCount;
        unscaledDeltaTime = kFrameSeconds;
        unscaledTime += kFrameSeconds;
        deltaTime = kFrameSeconds * timeScale;
        time += deltaTime;
        physicsAccumulator += deltaTime;
    }
};

}  // namespace cloudhop
