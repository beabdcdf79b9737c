/*
 * Runs one generator and either writes its files under the root or compares them with the copies
 * there, turning the outcome into exit status 0 or 1. The generator's whole OutputSet is built
 * before the writing or comparing starts, so an exception from it skips both and is reported as
 * one line.
 */
#include "common/GeneratorMain.h"

#include <cstdio>
#include <exception>

#include "engine/runner/RunGuard.h"

namespace cloudhop {

int GeneratorMain::run(const char* tool, Generate generate, int argc, char** argv) {
    return RunGuard::run(tool, [&] { return runChecked(tool, generate, argc, argv); });
}

int GeneratorMain::runChecked(const char* tool, Generate generate, int argc, char** argv) {
    bool check = false;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else {
            // The last such argument wins; with none, the root is the working directory.
            root = a;
        }
    }
    try {
        OutputSet out = generate(root);
        if (check) {
            auto diff = out.differences(root);
            for (const auto& p : diff) { std::fprintf(stderr, "%s: %s is out of date\n", tool, p.c_str()); }
            return diff.empty() ? 0 : 1;
        }
        std::string error;
        if (!out.writeAll(root, error)) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return 1;
        }
        std::printf("%s: wrote %zu files\n", tool, out.files().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    return 0;
}

}  // namespace cloudhop
