#pragma once
// Small numeric helpers for components. Their exact forms matter: movement and the camera are tuned
// to them.
#include <climits>
#include <cmath>

#include "engine/core/Math.h"

namespace cloudhop {

class Mathf {
public:
    /// +1 for zero (either zero) and positive values, −1 for negative ones (and NaN). Movement and
    /// the camera take zero as facing right. `Sign<int>` gives the same as a ray direction.
    template <typename T = float>
    static constexpr T Sign(float v) {
        return v >= 0 ? T{1} : T{-1};
    }
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    /// a + b held at the ends of int instead of wrapping round: a counter at its limit stays there.
    static constexpr int AddSaturating(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
    }
    /// Unsigned angle between two vectors, degrees, 0..180.
    static float Angle(Vec2 a, Vec2 b) {
        float den = std::sqrt(a.sqrLength() * b.sqrLength());
        if (den < 1e-15f) { return 0; }
        float c = Clamp(Vec2::dot(a, b) / den, -1.f, 1.f);
        return std::acos(c) * kRad2Deg;
    }
    /// `current` moved straight toward `target` by at most `maxDelta`, landing exactly on it when
    /// it is that close.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        const Vec2 d = target - current;
        const float dist = d.length();
        if (dist <= maxDelta || dist == 0) { return target; }
        return current + d * (maxDelta / dist);
    }
    /// Critically damped approach of `target`, unlimited speed.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
        smoothTime = std::fmax(0.0001f, smoothTime);
        float omega = 2.f / smoothTime;
        float x = omega * dt;
        float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * e;
        float result = target + (change + temp) * e;
        if ((target - current > 0) == (result > target)) {
            result = target;
            velocity = 0;
        }
        return result;
    }
};

}  // namespace cloudhop
