/*
 * Caches by path what a file reader returned, failures included; readers share ownership of the
 * map, so they may outlive the FileSnapshot.
 */
#include "engine/assets/FileSnapshot.h"

#include <utility>

namespace cloudhop {

FileSnapshot::FileSnapshot(TiledFileReader source) : source_(std::move(source)) {}

TiledFileReader FileSnapshot::reader() const {
    return [files = files_, source = source_](const std::string& path) -> std::optional<std::string> {
        auto it = files->find(path);
        if (it == files->end()) { it = files->emplace(path, source(path)).first; }
        return it->second;
    };
}

}  // namespace cloudhop
