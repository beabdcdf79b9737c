#pragma once
// Weak handles to scene objects and components. A handle is a slot index plus the slot's generation
// at the time it was taken: once the target is destroyed the slot's generation moves on and every
// old handle reads as empty, so game code never dangles.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace cloudhop {

class HandleRegistry {
public:
    static HandleRegistry& instance();

    /// Takes a free slot for `target`; returns its index and writes its generation.
    uint32_t acquire(void* target, uint32_t& generation);
    void release(uint32_t index);
    void* resolve(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) { return nullptr; }
        const Slot& s = slots_[index];
        return s.generation == generation ? s.target : nullptr;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

/// Anything a `Ref` can point at: scene objects and components.
class Handled {
public:
    Handled() { handleIndex_ = HandleRegistry::instance().acquire(this, handleGeneration_); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { releaseHandle(); }
    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }

    /// Empties every handle to this target at once (destroy-now), before the memory goes.
    void releaseHandle() {
        if (handleGeneration_ != 0) {
            HandleRegistry::instance().release(handleIndex_);
            handleGeneration_ = 0;
        }
    }

private:
    uint32_t handleIndex_ = 0;
    uint32_t handleGeneration_ = 0;
};

template <class T>
class Ref {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: taking a handle from a live pointer is the common case
        if (target) {
            const Handled* h = static_cast<const Handled*>(target);
            index_ = h->handleIndex();
            generation_ = h->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const {
        if (generation_ == 0) { return nullptr; }
        void* p = HandleRegistry::instance().resolve(index_, generation_);
        return p ? static_cast<T*>(static_cast<Handled*>(p)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        index_ = 0;
        generation_ = 0;
    }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace cloudhop
