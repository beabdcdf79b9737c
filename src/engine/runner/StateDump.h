#pragma once
// The world's state as a Value (for --dump-state) and a hash of it (for --state-hash): identical runs
// give identical hashes, different states different ones.
#include <cstdint>
#include <string>

#include "engine/core/Value.h"

namespace cloudhop {

class AudioSystem;
class PrefStore;
class World;

class StateDump {
public:
    /// frame, time, scene, objects (id, name, path, template, active, tag, layer, position, rotation,
    /// scale, components), prefs, log, sounds. `audio` and `prefs` may be null.
    static Value capture(const World& world, const std::string& scene, const PrefStore* prefs,
                         const AudioSystem* audio);
    /// Hash of everything but the log and the sound record (frame, time and the random state included).
    static uint64_t hash(const World& world, const std::string& scene, const PrefStore* prefs);
    static std::string hashText(uint64_t h);
};

}  // namespace cloudhop
