/*
 * Registers the component with the engine and describes no members.
 */
#include "ads/ServiceManager.h"

namespace cloudhop {

void ServiceManager::describe(Describe<ServiceManager>&) {}

CLOUDHOP_COMPONENT(ServiceManager)

}  // namespace cloudhop
