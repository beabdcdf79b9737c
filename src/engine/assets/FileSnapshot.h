#pragma once
// The bytes of every file one build of a scene read, so that a second build of the same scene reads
// exactly those: a file saved again between the two cannot make them differ.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/TiledLoader.h"

namespace cloudhop {

class FileSnapshot {
public:
    explicit FileSnapshot(TiledFileReader source = TiledLoader::diskReader());

    /// Reads a path from the source the first time it is asked for, and from the snapshot after
    /// (a file that could not be read stays unreadable). Copies share the one snapshot.
    TiledFileReader reader() const;

private:
    using Files = std::map<std::string, std::optional<std::string>>;
    std::shared_ptr<Files> files_ = std::make_shared<Files>();
    TiledFileReader source_;
};

}  // namespace cloudhop
