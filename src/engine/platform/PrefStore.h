#pragma once
// The player's stored progress: named 32-bit signed integers that outlive the process. Reads are cheap
// enough for every frame; writes are rare and each one is kept once it returns.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cloudhop {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    /// The stored value, or `defaultValue` when the key is absent.
    virtual int32_t getInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void setInt(std::string_view key, int32_t value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    /// Every stored pair, sorted by key (the state dump lists them).
    virtual std::vector<std::pair<std::string, int32_t>> all() const = 0;
};

}  // namespace cloudhop
