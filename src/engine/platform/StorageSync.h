#pragma once
// Called after every write the game counts as kept (a progress commit, of one change or of a whole
// batch; a settings file replaced), with the file it wrote. On the desktop that write is on disk
// already (fsync), so this does nothing. In a browser the files live in memory and IndexedDB holds
// the lasting copy, filled asynchronously: this hands the file to the page, which keeps a copy of
// it at once in the browser's synchronous storage and starts the copy to IndexedDB, so a tab closed
// right after the write loses nothing that was acknowledged.
#include <filesystem>

namespace cloudhop {

class StorageSync {
public:
    static void written(const std::filesystem::path& file);
};

}  // namespace cloudhop
