// Feeds arbitrary bytes to the headless input-script parser and replays what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    try {
        InputScript script = InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fz.txt");
        Input input;
        World world;
        for (uint64_t f = 1; f < 64; ++f) {
            script.feed(input, f);
            input.beginFrame(world);
        }
    } catch (const ContentError&) {}
    return 0;
}
