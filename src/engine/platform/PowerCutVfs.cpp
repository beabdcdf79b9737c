/*
 * Gives SQLite a file system made of callbacks over an in-memory map of files, which can lose its
 * power at a counted moment. Writes, truncations and syncs first pass operate(), which counts them
 * and triggers the cut; reads only ask whether the power is down. Each write changes what reads
 * see and is also logged as unsynced, and a sync turns the current bytes into the disk copy. A cut
 * settles what the disk copy holds, and restart() makes that copy current again.
 */
#include "engine/platform/PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace cloudhop {

namespace {

// SQLite allocates this as raw memory of szOsFile bytes and runs no constructor or destructor, so
// the name is a plain pointer, made in vfsOpen and freed in fileClose.
struct OpenFile {
    sqlite3_file base;  // first: SQLite sees this
    PowerCutVfs* vfs;
    std::string* name;  // owned; its entry in files() holds the contents
    bool deleteOnClose;
};

PowerCutVfs* owner(sqlite3_vfs* v) { return static_cast<PowerCutVfs*>(v->pAppData); }
OpenFile* of(sqlite3_file* f) { return reinterpret_cast<OpenFile*>(f); }
// Looked up by name on each call, because the entry may have been deleted while the handle is
// open; callers must handle null.
PowerCutVfs::File* contents(sqlite3_file* f) {
    auto& files = of(f)->vfs->files();
    auto it = files.find(*of(f)->name);
    return it == files.end() ? nullptr : &it->second;
}

int fileClose(sqlite3_file* f) {
    OpenFile* o = of(f);
    if (o->deleteOnClose) { o->vfs->files().erase(*o->name); }
    delete o->name;
    o->name = nullptr;
    return SQLITE_OK;
}

int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (of(f)->vfs->down()) { return SQLITE_IOERR_READ; }
    PowerCutVfs::File* c = contents(f);
    if (!c) { return SQLITE_IOERR_READ; }
    const auto size = static_cast<sqlite3_int64>(c->current.size());
    // Reading 50 bytes at offset 80 of a 100-byte file gives 20 available; an offset past the end
    // gives 0, not a negative count.
    const sqlite3_int64 available = std::max<sqlite3_int64>(0, std::min<sqlite3_int64>(amount, size - offset));
    if (available > 0) { std::memcpy(out, c->current.data() + offset, static_cast<size_t>(available)); }
    if (available < amount) {
        // SQLite requires the unread rest of the buffer to be zeroed on a short read; in that
        // example, the last 30 bytes.
        std::memset(static_cast<uint8_t*>(out) + available, 0, static_cast<size_t>(amount - available));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (!of(f)->vfs->operate()) { return SQLITE_IOERR_WRITE; }
    PowerCutVfs::File* c = contents(f);
    if (!c) { return SQLITE_IOERR_WRITE; }
    const auto end = static_cast<size_t>(offset + amount);
    if (c->current.size() < end) { c->current.resize(end, 0); }
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::memcpy(c->current.data() + offset, bytes, static_cast<size_t>(amount));
    // The log keeps its own copy of the bytes, since SQLite may reuse its buffer and a torn cut
    // replays them later.
    c->unsynced.push_back({offset, std::vector<uint8_t>(bytes, bytes + amount)});
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (!of(f)->vfs->operate()) { return SQLITE_IOERR_TRUNCATE; }
    PowerCutVfs::File* c = contents(f);
    if (!c) { return SQLITE_IOERR_TRUNCATE; }
    c->current.resize(static_cast<size_t>(size), 0);
    c->unsynced.push_back({0, {}, size});
    return SQLITE_OK;
}

int fileSync(sqlite3_file* f, int) {
    if (!of(f)->vfs->operate()) { return SQLITE_IOERR_FSYNC; }
    PowerCutVfs::File* c = contents(f);
    if (!c) { return SQLITE_IOERR_FSYNC; }
    // Only this file becomes durable; unsynced writes to other files stay at risk.
    c->synced = c->current;
    c->unsynced.clear();
    return SQLITE_OK;
}

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (of(f)->vfs->down()) { return SQLITE_IOERR_FSTAT; }
    PowerCutVfs::File* c = contents(f);
    *size = c ? static_cast<sqlite3_int64>(c->current.size()) : 0;
    return SQLITE_OK;
}

// One connection at a time in these tests: locks always succeed.
int fileLock(sqlite3_file* f, int) { return of(f)->vfs->down() ? SQLITE_IOERR_LOCK : SQLITE_OK; }
int fileUnlock(sqlite3_file*, int) { return SQLITE_OK; }
int fileCheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}
int fileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int fileSectorSize(sqlite3_file*) { return 512; }
// Nothing promised: no atomic or power-safe writes, so SQLite takes every precaution it knows.
int fileDeviceCharacteristics(sqlite3_file*) { return 0; }

// Version 1 of the table stops here, so SQLite expects no shared-memory or memory-mapping methods.
const sqlite3_io_methods kMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
};

int vfsOpen(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    PowerCutVfs* vfs = owner(v);
    OpenFile* o = of(f);
    // SQLite calls close after a failed open only if pMethods is set, so it stays null until the
    // name is allocated.
    o->base.pMethods = nullptr;
    if (vfs->down()) { return SQLITE_CANTOPEN; }
    static uint64_t temporaries = 0;
    std::string path = name ? std::string(name) : "temporary-" + std::to_string(++temporaries);
    auto& files = vfs->files();
    if (files.find(path) == files.end()) {
        if (!(flags & SQLITE_OPEN_CREATE)) { return SQLITE_CANTOPEN; }
        // A new file exists on the disk at once, with no synced bytes: a cut before its first sync
        // can leave it empty but not absent.
        files.emplace(path, PowerCutVfs::File{});
    }
    o->vfs = vfs;
    o->name = new std::string(std::move(path));
    o->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
    o->base.pMethods = &kMethods;
    if (outFlags) { *outFlags = flags; }
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* v, const char* name, int) {
    if (owner(v)->down()) { return SQLITE_IOERR_DELETE; }
    // Takes effect at once, synced bytes included, and is not counted, so an armed cut never lands
    // on a deletion.
    owner(v)->files().erase(name);
    return SQLITE_OK;
}

int vfsAccess(sqlite3_vfs* v, const char* name, int, int* out) {
    *out = owner(v)->files().count(name) ? 1 : 0;
    return SQLITE_OK;
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    // Zeros instead of random bytes, so runs repeat.
    std::memset(out, 0, static_cast<size_t>(n));
    return n;
}
// Reports the full wait without waiting.
int vfsSleep(sqlite3_vfs*, int micro) { return micro; }
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    *out = 2460000.5;  // a fixed Julian day: runs repeat exactly
    return SQLITE_OK;
}
int vfsGetLastError(sqlite3_vfs*, int, char*) { return 0; }

}  // namespace

struct PowerCutVfs::Registration {
    sqlite3_vfs vfs{};
};

// SQLite keeps pointers to the registration, the name and this object, so all three must stay in
// place until the destructor unregisters them.
PowerCutVfs::PowerCutVfs(std::string name) : name_(std::move(name)), registration_(std::make_unique<Registration>()) {
    sqlite3_initialize();
    sqlite3_vfs& v = registration_->vfs;
    v.iVersion = 1;
    v.szOsFile = sizeof(OpenFile);
    v.mxPathname = 512;
    v.zName = name_.c_str();
    v.pAppData = this;
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsGetLastError;
    sqlite3_vfs_register(&v, 0);
}

PowerCutVfs::~PowerCutVfs() { sqlite3_vfs_unregister(&registration_->vfs); }

void PowerCutVfs::armCut(uint64_t n, bool torn, uint64_t seed) {
    // With 10 operations done, n = 3 sets 13: the 11th and 12th succeed and the 13th fails. An n
    // of 0 counts as 1, since 0 in cutAt_ means unarmed.
    cutAt_ = operations_ + std::max<uint64_t>(n, 1);
    torn_ = torn;
    seed_ = seed;
}

bool PowerCutVfs::operate() {
    // Calls refused after the cut are not counted; the one that triggers it is, though it is not
    // carried out.
    if (cut_) { return false; }
    ++operations_;
    if (cutAt_ != 0 && operations_ >= cutAt_) {
        cut();
        return false;
    }
    return true;
}

void PowerCutVfs::cut() {
    cut_ = true;
    cutAt_ = 0;
    std::mt19937_64 rng(seed_);
    for (auto& [path, f] : files_) {
        // Starts from the last synced bytes, which are also the whole result when the cut is not
        // torn.
        std::vector<uint8_t> disk = f.synced;
        if (torn_) {
            // The disk may have taken any of the writes, in any order, before the power went.
            std::vector<const Write*> order;
            for (const Write& w : f.unsynced) {
                if (rng() % 2 == 0) { order.push_back(&w); }
            }
            std::shuffle(order.begin(), order.end(), rng);
            for (const Write* w : order) {
                if (w->truncateTo >= 0) {
                    disk.resize(static_cast<size_t>(w->truncateTo), 0);
                    continue;
                }
                const size_t end = static_cast<size_t>(w->offset) + w->bytes.size();
                // A later write may land without the earlier ones: with 512 bytes on disk, one of
                // 512 at offset 1024 grows the file to 1536 and leaves zeros between.
                if (disk.size() < end) { disk.resize(end, 0); }
                std::copy(w->bytes.begin(), w->bytes.end(), disk.begin() + w->offset);
            }
        }
        f.synced = std::move(disk);
        // Must come after the replay, because the shuffled order points into this log.
        f.unsynced.clear();
    }
}

// The operation count runs on, and no new cut comes until armCut is called again.
void PowerCutVfs::restart() {
    cut_ = false;
    for (auto& [path, f] : files_) {
        f.current = f.synced;
        f.unsynced.clear();
    }
}

}  // namespace cloudhop
