#pragma once
// The player's stored progress: named 32-bit signed integers that outlive the process. Reads are cheap
// enough for every frame; writes are rare and each one is kept once it returns.
#include <cstdint>
#include <exception>
#include <functional>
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

    /// Text records kept beside the values, in the same file, under the same guarantees and in the
    /// same batches: the run journal and the best runs. all() leaves them out, so the state dump and
    /// its hash see the values only; deleteAll removes them too.
    virtual std::string record(std::string_view key) const = 0;  ///< empty when there is none
    virtual void setRecord(std::string_view key, std::string_view text) = 0;
    virtual void appendRecord(std::string_view key, std::string_view text) = 0;
    virtual void deleteRecord(std::string_view key) = 0;

    /// Called just before a write that changes values reaches the file (not one of records alone):
    /// whatever records it sets go into that same write. The run journal uses it to be kept at least
    /// as far as every change of progress it caused.
    void setBeforeValuesWrite(std::function<void()> hook) { beforeValuesWrite_ = std::move(hook); }

    /// Makes every change made while it lives one write that is kept whole or not at all: a purchase
    /// takes the coins only together with the item, a won level keeps its coins only together with
    /// the level it opens. Reads see the changes at once; they are kept when the outermost batch ends
    /// (batches nest), so a crash before then keeps none of them. A batch left by an exception (out
    /// of memory halfway through a purchase) keeps none of them either: the store returns to what it
    /// held when the outermost batch began.
    class Batch {
    public:
        explicit Batch(PrefStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
            if (store_.batchDepth_++ == 0) {
                store_.batchAbandoned_ = false;
                store_.beginBatch();
            }
        }
        ~Batch() {
            if (std::uncaught_exceptions() > exceptions_) { store_.batchAbandoned_ = true; }
            if (--store_.batchDepth_ > 0) { return; }
            if (store_.batchAbandoned_) {
                store_.abandonBatch();
            } else {
                store_.commitBatch();
            }
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        /// Keeps nothing of the outermost batch when it ends, as if an exception had left it: a
        /// rehearsal whose writes must not count (a resumed run replayed against earlier values).
        void abandon() { store_.batchAbandoned_ = true; }

    private:
        PrefStore& store_;
        int exceptions_;
    };

protected:
    /// True while a batch is open: changes wait for its end.
    bool inBatch() const { return batchDepth_ > 0; }
    /// The outermost batch begins: remember what is held now, for abandonBatch.
    virtual void beginBatch() = 0;
    /// The outermost batch has ended: keep every change made since it began, in one write.
    virtual void commitBatch() = 0;
    /// The outermost batch was left by an exception: hold again what beginBatch remembered.
    virtual void abandonBatch() = 0;

    /// Runs the hook of setBeforeValuesWrite, never within itself.
    void beforeValuesWrite() {
        if (!beforeValuesWrite_ || inHook_) { return; }
        inHook_ = true;
        beforeValuesWrite_();
        inHook_ = false;
    }
    bool inBeforeValuesWrite() const { return inHook_; }

private:
    std::function<void()> beforeValuesWrite_;
    bool inHook_ = false;
    int batchDepth_ = 0;
    bool batchAbandoned_ = false;
};

}  // namespace cloudhop
