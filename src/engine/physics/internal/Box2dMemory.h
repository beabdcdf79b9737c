#pragma once
// Box2D's own allocations (bodies, fixtures, contacts, its trees and buffers) come through these
// hooks, which replace the library's default: where the default hands back null when memory runs
// out and Box2D then writes through it, these throw std::bad_alloc, so running out of memory in the
// physics ends like running out anywhere else (one line, exit code 6), never in a crash.
#ifndef CLOUDHOP_ENGINE_INTERNAL
#error "internal header: only the engine includes it"
#endif

namespace cloudhop {

class Box2dMemory {
public:
    /// Called by the physics so that the hooks are always linked in; does nothing else.
    static void keep();
};

}  // namespace cloudhop
