#pragma once
// Button operations for the adverts: the not-enough-coins panel's video button binds WatchVideoAds.
#include "engine/core/Component.h"

namespace cloudhop {

class ServiceCalling : public Component {
public:
    void WatchVideoAds();
    /// Kept for scenes that bind an invite button; the game has no invite service.
    void FaceBookInvite();
    static void describe(Describe<ServiceCalling>& d);
};

}  // namespace cloudhop
