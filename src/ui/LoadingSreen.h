#pragma once
// The full-screen loading overlay, shown on every way into and out of a level. It hides itself when
// made; there is no hide: it goes away with its scene. Showing it holds the load asked for in the
// same frame back by one frame, so it is drawn at least once.
#include "engine/core/Component.h"

namespace cloudhop {

class LoadingSreen : public Component {
public:
    /// The overlay of the running scene; empty in a scene without one.
    static LoadingSreen* Instance;

    static void Show();

    static void describe(Describe<LoadingSreen>& d);
    void awake() override;
    void onDestroy() override;
};

}  // namespace cloudhop
