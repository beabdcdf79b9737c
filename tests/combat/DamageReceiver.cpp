/*
 * Puts the CLOUDHOP_COMPONENT definition for DamageReceiver into a single source file.
 */
#include "combat/DamageReceiver.h"

namespace cloudhop::test {
CLOUDHOP_COMPONENT(DamageReceiver)
}  // namespace cloudhop::test
