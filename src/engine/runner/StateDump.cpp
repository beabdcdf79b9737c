/*
 * Turns the running world into one nested Value, or into a 64-bit number computed from such a
 * Value. Both ways share the same helpers for objects and stored progress, so a field added to an
 * object's record shows up in the dump and also changes the hash. The hash is taken over the
 * written JSON text, which makes the order of objects and components and the way numbers are
 * written part of the result.
 */
#include "engine/runner/StateDump.h"

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"

namespace cloudhop {

namespace {

Value vec3(Vec3 v) { return Value(Value::Array{Value(v.x), Value(v.y), Value(v.z)}); }

Value objectsOf(const World& world) {
    Value objects = Value::array();
    for (const SceneObject* o : world.objects()) {
        // Objects already marked destroyed may still be in the world's list; they are left out, as
        // are destroyed components below.
        if (o->isDestroyed()) { continue; }
        Value obj = Value::object();
        obj["id"] = o->instanceId();
        obj["name"] = o->name();
        obj["path"] = o->path();
        obj["template"] = o->templateName();
        obj["active"] = o->activeInHierarchy();
        obj["tag"] = o->tag();
        // A layer without a name is written as its number, so this field may be a number or a
        // string.
        obj["layer"] = Layers::instance().name(o->layer()).empty() ? Value(o->layer())
                                                                   : Value(Layers::instance().name(o->layer()));
        const Transform& t = o->transform();
        obj["position"] = vec3(t.position());
        obj["rotation"] = t.rotation();
        obj["scale"] = vec3(t.localScale());
        Value comps = Value::array();
        for (const auto& c : o->components()) {
            if (!c->isDestroyed()) { comps.push(dumpComponent(*c)); }
        }
        obj["components"] = std::move(comps);
        objects.push(std::move(obj));
    }
    return objects;
}

// A null store gives an empty object, the same as a store with nothing in it, so the two hash
// alike.
Value prefsOf(const PrefStore* prefs) {
    Value out = Value::object();
    if (prefs) {
        for (const auto& [k, v] : prefs->all()) { out[k] = v; }
    }
    return out;
}

uint64_t fnv1a(const std::string& s, uint64_t h = 1469598103934665603ull) {
    // Unsigned, so a byte above 127 is not sign-extended into the high bits of h.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

Value StateDump::capture(const World& world, const std::string& scene, const PrefStore* prefs,
                         const AudioSystem* audio) {
    Value out = Value::object();
    out["frame"] = static_cast<int64_t>(world.time().frameCount);
    out["time"] = world.time().time;
    out["scene"] = scene;
    out["objects"] = objectsOf(world);
    out["prefs"] = prefsOf(prefs);
    Value log = Value::array();
    for (const auto& line : Log::instance().tail()) { log.push(line); }
    out["log"] = std::move(log);
    Value sounds = Value::array();
    // Without audio the key is still there, with an empty array.
    if (audio) {
        for (const auto& s : audio->played()) {
            Value e = Value::object();
            e["frame"] = static_cast<int64_t>(s.frame);
            e["clip"] = s.clip;
            e["volume"] = s.volume;
            e["channel"] = s.channel;
            sounds.push(std::move(e));
        }
    }
    out["sounds"] = std::move(sounds);
    return out;
}

uint64_t StateDump::hash(const World& world, const std::string& scene, const PrefStore* prefs) {
    Value v = Value::object();
    v["frame"] = static_cast<int64_t>(world.time().frameCount);
    v["time"] = world.time().time;
    v["scene"] = scene;
    // Two worlds that look the same but whose generators stand at different points will play on
    // differently, so the generator's state counts too.
    v["random"] = std::to_string(Random::state());
    v["objects"] = objectsOf(world);
    v["prefs"] = prefsOf(prefs);
    return fnv1a(json::write(v));
}

std::string StateDump::hashText(uint64_t h) {
    // Sixteen hex digits and the terminating zero; small values are padded, so 255 gives
    // 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace cloudhop
