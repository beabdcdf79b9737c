#pragma once
// A type whose every instance is walked on every physics step is better kept side by side, in the
// order its instances were made, than scattered among everything else the heap hands out: a walk
// over them then reads memory in order, and the processor fetches ahead of it. Deriving from
// PoolAllocated<T> gives T (and what derives from it) one pool for all of its instances.
//
// Single-threaded, as the world is. Under AddressSanitizer the pool steps aside, so that a freed
// instance that is used again is still caught; where the standard library has no pools (the
// browser toolchain's), plain new serves too.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CLOUDHOP_PLAIN_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLOUDHOP_PLAIN_NEW 1
#endif
#endif
#if !defined(CLOUDHOP_PLAIN_NEW) && !__has_include(<memory_resource>)
#define CLOUDHOP_PLAIN_NEW 1
#endif
#if !defined(CLOUDHOP_PLAIN_NEW)
#include <memory_resource>
#endif

namespace cloudhop {

template <class T>
class PoolAllocated {
public:
#if defined(CLOUDHOP_PLAIN_NEW)
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* p, std::size_t size) {
        // Sized global delete lets ASan check the size too, but clang before 19 declares it only
        // with -fsized-deallocation.
#if defined(__cpp_sized_deallocation)
        ::operator delete(p, size);
#else
        (void)size;
        ::operator delete(p);
#endif
    }
#else
    static void* operator new(std::size_t size) { return pool().allocate(size, kAlign); }
    static void operator delete(void* p, std::size_t size) { pool().deallocate(p, size, kAlign); }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static std::pmr::memory_resource& pool() {
        // Never destroyed: an instance may be freed during static destruction, after a pool
        // with a destructor would be gone.
        static auto* resource = new std::pmr::unsynchronized_pool_resource();
        return *resource;
    }
#endif
};

}  // namespace cloudhop
