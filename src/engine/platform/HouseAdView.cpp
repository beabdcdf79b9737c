/*
 * Exposes Close by name, so that a button's onClick text can reach the service through this
 * component.
 */
#include "engine/platform/HouseAdView.h"

#include "engine/core/Reflection.h"
#include "engine/platform/OfflineAdService.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(HouseAdView)

void HouseAdView::describe(Describe<HouseAdView>& d) { d.op("Close", &HouseAdView::Close); }

void HouseAdView::Close() {
    if (service) { service->closeShown(); }
}

}  // namespace cloudhop
