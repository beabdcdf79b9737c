#pragma once
// A placeholder scenes may carry where a platform's game services would be started; it does nothing.
#include "engine/core/Component.h"

namespace cloudhop {

class ServiceManager : public Component {
public:
    static void describe(Describe<ServiceManager>& d);
};

}  // namespace cloudhop
