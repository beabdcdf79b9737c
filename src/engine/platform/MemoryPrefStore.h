/*
 * Holds values and records in memory and gives batches an undo by snapshot: beginning copies both
 * maps, committing drops the copies, abandoning puts them back. There is one snapshot, so a second
 * begin before the first batch ends would replace it.
 */
#pragma once
// Stored progress that lives only as long as the object: tests and headless runs that must not touch
// the player's own progress.
#include <functional>
#include <map>

#include "engine/platform/PrefStore.h"

namespace cloudhop {

class MemoryPrefStore final : public PrefStore {
public:
    bool hasKey(std::string_view key) const override;
    int32_t getInt(std::string_view key, int32_t defaultValue) const override;
    void setInt(std::string_view key, int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    std::vector<std::pair<std::string, int32_t>> all() const override;
    std::string record(std::string_view key) const override;
    void setRecord(std::string_view key, std::string_view text) override;
    void appendRecord(std::string_view key, std::string_view text) override;
    void deleteRecord(std::string_view key) override;

protected:
    void beginBatch() override {
        beforeBatch_ = values_;
        recordsBeforeBatch_ = records_;
    }
    void commitBatch() override {
        beforeBatch_.clear();
        recordsBeforeBatch_.clear();
    }
    // If a key held 5 and the batch set it to 9, it holds 5 again. The moved-from copies need no
    // clearing, since beginBatch assigns them afresh.
    void abandonBatch() override {
        values_ = std::move(beforeBatch_);
        records_ = std::move(recordsBeforeBatch_);
    }

private:
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, int32_t, std::less<>> values_;
    std::map<std::string, int32_t, std::less<>> beforeBatch_;
    std::map<std::string, std::string, std::less<>> records_;
    std::map<std::string, std::string, std::less<>> recordsBeforeBatch_;
};

}  // namespace cloudhop
