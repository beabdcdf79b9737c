// sfxgen: renders Cloudhop's sound effects and music from assets-src/sfx and assets-src/music.
//   sfxgen [--check] [repo-root]
// With --check nothing is written; the exit status is 1 when a checked-in file differs from what the
// sources give (run the regen-assets target to refresh them).
#include <cstdio>
#include <exception>
#include <string>

#include "sfxgen/SfxGenerator.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") { check = true; }
        else { root = a; }
    }
    try {
        cloudhop::OutputSet out = cloudhop::SfxGenerator::generate(root);
        if (check) {
            auto diff = out.differences(root);
            for (const auto& p : diff) { std::fprintf(stderr, "sfxgen: %s is out of date\n", p.c_str()); }
            return diff.empty() ? 0 : 1;
        }
        std::string error;
        if (!out.writeAll(root, error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("sfxgen: wrote %zu files\n", out.files().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
