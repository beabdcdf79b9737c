/*
 * Holds the CLOUDHOP_COMPONENT line for DamageReceiver, apart from the header that tests include.
 */
#include "support/DamageReceiver.h"

namespace cloudhop::test {
CLOUDHOP_COMPONENT(DamageReceiver)
}  // namespace cloudhop::test
