#pragma once
// Paints every sprite sheet, tileset and background of the game from assets-src/art/.
#include <string>

#include "common/OutputSet.h"

namespace cloudhop {

class ArtGenerator {
public:
    /// Reads the sources under `root`/assets-src/art and returns the files to place under `root`.
    /// Throws ContentError for bad sources.
    static OutputSet generate(const std::string& root);
};

}  // namespace cloudhop
