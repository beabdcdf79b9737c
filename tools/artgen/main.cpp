// artgen: paints Cloudhop's art from assets-src/art into assets/.   artgen [--check] [repo-root]
#include "artgen/ArtGenerator.h"
#include "common/GeneratorMain.h"

int main(int argc, char** argv) {
    return cloudhop::GeneratorMain::run("artgen", &cloudhop::ArtGenerator::generate, argc, argv);
}
