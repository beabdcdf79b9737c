/*
 * Forwards a button press to the shared AdControl instance, so the button needs no reference to
 * it; without one, nothing happens.
 */
#include "ads/ServiceCalling.h"

#include "ads/AdControl.h"

namespace cloudhop {

void ServiceCalling::describe(Describe<ServiceCalling>& d) {
    d.op("WatchVideoAds", &ServiceCalling::WatchVideoAds).op("FaceBookInvite", &ServiceCalling::FaceBookInvite);
}

void ServiceCalling::WatchVideoAds() {
    if (AdControl::control) { AdControl::control->showRewardedAd(); }
}

void ServiceCalling::FaceBookInvite() {}

CLOUDHOP_COMPONENT(ServiceCalling)

}  // namespace cloudhop
