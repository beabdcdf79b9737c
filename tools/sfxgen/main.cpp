// sfxgen: renders Cloudhop's sound effects and music from assets-src/sfx and assets-src/music.
//   sfxgen [--check] [repo-root]
#include "common/GeneratorMain.h"
#include "sfxgen/SfxGenerator.h"

int main(int argc, char** argv) {
    return cloudhop::GeneratorMain::run("sfxgen", &cloudhop::SfxGenerator::generate, argc, argv);
}
