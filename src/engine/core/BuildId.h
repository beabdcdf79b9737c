#pragma once
// The name of this build: the commit it came from. A saved run is replayed only by the build that
// recorded it, since another build may play the same input differently.
namespace cloudhop {

const char* buildId();

}  // namespace cloudhop
