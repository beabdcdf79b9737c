/*
 * Keeps numbers and text records in two separate maps, so a number and a record may share a key
 * without touching each other. Reading an absent key gives the caller's default or an empty
 * string, and deleting one leaves the maps as they are.
 */
#include "engine/platform/MemoryPrefStore.h"

namespace cloudhop {

bool MemoryPrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemoryPrefStore::getInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void MemoryPrefStore::setInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Lookups work on the view itself; a string is built just for a new key, which the map
        // must own.
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    if (!inBatch()) { beforeValuesWrite(); }
}

void MemoryPrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) { values_.erase(it); }
    // Runs even when the key was absent and nothing was erased.
    if (!inBatch()) { beforeValuesWrite(); }
}

void MemoryPrefStore::deleteAll() {
    values_.clear();
    records_.clear();
}

// Copies the pairs out in key order, so later writes do not affect the list.
std::vector<std::pair<std::string, int32_t>> MemoryPrefStore::all() const { return {values_.begin(), values_.end()}; }

std::string MemoryPrefStore::record(std::string_view key) const {
    auto it = records_.find(key);
    return it == records_.end() ? std::string() : it->second;
}

void MemoryPrefStore::setRecord(std::string_view key, std::string_view text) {
    records_.insert_or_assign(std::string(key), std::string(text));
}

void MemoryPrefStore::appendRecord(std::string_view key, std::string_view text) {
    auto it = records_.find(key);
    if (it == records_.end()) {
        records_.emplace(std::string(key), std::string(text));
    } else {
        it->second += text;
    }
}

void MemoryPrefStore::deleteRecord(std::string_view key) {
    auto it = records_.find(key);
    if (it != records_.end()) { records_.erase(it); }
}

}  // namespace cloudhop
