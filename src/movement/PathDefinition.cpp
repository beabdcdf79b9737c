/*
 * Registers the marker component with the engine and adds no logic.
 */
#include "movement/PathDefinition.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(PathDefinition)

}  // namespace cloudhop
