#include "engine/physics/internal/Box2dMemory.h"

#include <box2d/b2_settings.h>

#include <cstdlib>
#include <new>

namespace cloudhop {

void Box2dMemory::keep() {}

}  // namespace cloudhop

// The browser build compiles Box2D into the same program, with these already defined.
#ifndef __EMSCRIPTEN__
// Box2D's shared library calls its default allocator through the dynamic linker, so a program
// that defines these names is called in its place.
void* b2Alloc_Default(int32 size) {
    if (size < 0) { throw std::bad_alloc(); }
    void* p = std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
    if (!p) { throw std::bad_alloc(); }
    return p;
}

void b2Free_Default(void* mem) { std::free(mem); }
#endif
