#pragma once
// Looking a component up by type (get<T>, findObjectsOfType<T>) runs many times a frame, and
// dynamic_cast there walks the class hierarchy comparing type names. Whether a concrete component
// class converts to T, and where the T sits inside it, is the same for every object of that class,
// so the answer is asked of dynamic_cast once per (class, T) and read from a table afterwards.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace cloudhop {

class ComponentCast {
public:
    /// A dense number for a concrete component class, the same for every object of it.
    static uint32_t slotOf(const std::type_info& concrete);
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    /// `c` as a T (a component class or an interface it implements), or null: dynamic_cast's answer.
    template <class T, class C>
    static T* to(C* c) {
        if constexpr (std::is_base_of_v<T, C>) {
            return c;
        } else {
            const uint32_t slot = c->castSlot();
            if (slot == kNoSlot) { return dynamic_cast<T*>(c); }
            static std::vector<int32_t> offsets;  // per slot: kUnknown, kNone or where the T starts
            if (slot >= offsets.size()) { offsets.resize(slot + 1, kUnknown); }
            int32_t& at = offsets[slot];
            if (at == kUnknown) {
                T* t = dynamic_cast<T*>(c);
                at = t ? static_cast<int32_t>(bytes(t) - bytes(c)) : kNone;
            }
            return at == kNone ? nullptr : reinterpret_cast<T*>(bytes(c) + at);
        }
    }

private:
    static constexpr int32_t kUnknown = INT32_MIN;
    static constexpr int32_t kNone = INT32_MIN + 1;
    template <class P>
    static auto bytes(P* p) {
        if constexpr (std::is_const_v<P>) {
            return reinterpret_cast<const char*>(p);
        } else {
            return reinterpret_cast<char*>(p);
        }
    }
};

}  // namespace cloudhop
