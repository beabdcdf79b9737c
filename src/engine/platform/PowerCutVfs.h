#pragma once
// A file system for crash tests of the stored progress, in the manner of SQLite's own crash tests:
// files live in memory, each keeping what was last synced apart from what was written since, and at
// a chosen moment the power goes. Every write not yet synced is then forgotten (or, torn, only a random
// part of them reaches the "disk", in any order), and every later call fails until restart(), after
// which the files hold exactly what survived. Registered with SQLite under its own name, never as the
// default: only a store opened with that name uses it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cloudhop {

class PowerCutVfs {
public:
    explicit PowerCutVfs(std::string name = "cloudhop-powercut");
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    /// The name to open a database with.
    const std::string& name() const { return name_; }

    /// The power goes at the `n`th write, truncation or sync from now (counting from 1), instead of
    /// that call. `torn`: a random part of the unsynced writes (chosen by `seed`) reaches the disk.
    void armCut(uint64_t n, bool torn, uint64_t seed);
    void disarm() { cutAt_ = 0; }
    bool cutHappened() const { return cut_; }
    /// Power back: calls work again and every file holds what survived the cut.
    void restart();
    /// Writes, truncations and syncs so far.
    uint64_t operations() const { return operations_; }

    // ---- for the SQLite glue ----
    struct Write {
        int64_t offset;
        std::vector<uint8_t> bytes;  ///< empty with truncateTo >= 0: a truncation
        int64_t truncateTo = -1;
    };
    struct File {
        std::vector<uint8_t> synced;   ///< what is on the disk
        std::vector<uint8_t> current;  ///< what reads see
        std::vector<Write> unsynced;   ///< since the last sync, in order
    };
    /// Counts a write, truncation or sync; false when the power has gone (now or before).
    bool operate();
    bool down() const { return cut_; }
    std::map<std::string, File>& files() { return files_; }

private:
    void cut();

    std::string name_;
    std::map<std::string, File> files_;
    uint64_t operations_ = 0;
    uint64_t cutAt_ = 0;  ///< 0: no cut armed
    bool torn_ = false;
    uint64_t seed_ = 0;
    bool cut_ = false;
    struct Registration;
    std::unique_ptr<Registration> registration_;
};

}  // namespace cloudhop
