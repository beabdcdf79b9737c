#include "engine/platform/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cloudhop {

void StorageSync::written() {
#ifdef __EMSCRIPTEN__
    // web/page.js coalesces requests: one copy runs at a time and a request during it runs once more.
    EM_ASM({
        if (Module.cloudhopSyncStorage) { Module.cloudhopSyncStorage(); }
    });
#endif
}

}  // namespace cloudhop
