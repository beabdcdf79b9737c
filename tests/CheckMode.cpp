#include "engine/core/Check.h"

// The test program treats every broken invariant as a failure, whatever the build type.
namespace {
[[maybe_unused]] const bool kStrictChecks = (cloudhop::Check::setMode(cloudhop::Check::Mode::Throw), true);
}
