#pragma once
// Called after every write the game counts as kept (a progress commit, a settings file replaced).
// On the desktop that write is on disk already (fsync), so this does nothing. In a browser the
// files live in memory and IndexedDB holds the lasting copy: this asks the page to copy them over
// now, so a closed tab loses nothing that was acknowledged.
namespace cloudhop {

class StorageSync {
public:
    static void written();
};

}  // namespace cloudhop
