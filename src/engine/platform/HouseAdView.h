#pragma once
// The house adverts' on-screen root: its close buttons call Close, which reaches the offline service.
#include "engine/core/Component.h"

namespace cloudhop {

class OfflineAdService;

class HouseAdView : public Component {
public:
    OfflineAdService* service = nullptr;  ///< set by the service that made the view

    void Close();
    static void describe(Describe<HouseAdView>& d);
};

}  // namespace cloudhop
