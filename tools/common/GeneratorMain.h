#pragma once
// The shared command line of the asset generators:  TOOL [--check] [repo-root]
// With --check nothing is written; the exit status is 1 when a checked-in file differs from what the
// sources give (run the regen-assets target to refresh them).
#include <string>

#include "common/OutputSet.h"

namespace cloudhop {

class GeneratorMain {
public:
    using Generate = OutputSet (*)(const std::string& root);
    /// Any failure, memory included, is one line and a non-zero exit.
    static int run(const char* tool, Generate generate, int argc, char** argv);

private:
    static int runChecked(const char* tool, Generate generate, int argc, char** argv);
};

}  // namespace cloudhop
