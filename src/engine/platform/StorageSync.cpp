#include "engine/platform/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>
#endif

namespace cloudhop {

void StorageSync::written([[maybe_unused]] const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // web/page.js keeps the file's bytes before this returns; its IndexedDB copies run one at a
    // time, and a request during one runs once more after it.
    const std::string path = file.lexically_normal().string();
    EM_ASM(
        {
            if (Module.cloudhopKept) { Module.cloudhopKept(UTF8ToString($0)); }
        },
        path.c_str());
#endif
}

}  // namespace cloudhop
