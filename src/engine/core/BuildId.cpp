/*
 * Returns the expression that BuildId.inc supplies at compile time.
 */
#include "engine/core/BuildId.h"

namespace cloudhop {

const char* buildId() {
    return
#include "BuildId.inc"
        ;
}

}  // namespace cloudhop
