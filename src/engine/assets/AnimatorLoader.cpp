/*
 * Turns a JSON document into a finished AnimatorController, or throws at the first thing it cannot
 * accept. parse() reads parameters, then states, then transitions, because transitions store
 * indices into the other two lists and each condition is checked against its parameter's type. The
 * helpers append to the one controller that parse() owns, so an exception destroys the half-built
 * graph with it. They also count on the reader's fail() not returning, since they dereference
 * pointers and use indices right after the checks that call it.
 */
#include "engine/assets/AnimatorLoader.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include "engine/assets/JsonFieldReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheetInfo.h"

namespace cloudhop {

namespace {

constexpr float kMaxFrameRate = 1000;
constexpr size_t kMaxEvents = 256;

using Reader = JsonFieldReader;

// Builds the object name for error messages: "state 2" while the name is still unread, then "state
// 2 ('run')" once it is known. Indices count from 0.
std::string label(const char* what, size_t i, const std::string& name = {}) {
    std::string s = std::string(what) + " " + std::to_string(i);
    if (!name.empty()) { s += " ('" + name + "')"; }
    return s;
}

// Defaults of every type end up in one float, with a bool as 1 or 0, which matches the single list
// of floats the Animator keeps.
void readParameters(const Reader& r, const Value& list, AnimatorController& c) {
    const auto& items = r.array(list, "", "parameters");
    for (size_t i = 0; i < items.size(); ++i) {
        std::string obj = label("parameter", i);
        const Value& p = r.object(items[i], obj, "");
        AnimParam param;
        param.name = r.requiredString(p, "name", obj);
        obj = label("parameter", i, param.name);
        r.onlyKeys(p, {"name", "type", "default"}, obj);
        // The parameter is appended only at the end of the loop body, so this search sees just the
        // earlier ones and cannot match the parameter itself.
        if (c.parameterIndex(param.name) >= 0) { r.fail(obj, "name", "another parameter has this name"); }
        const std::string& type = r.requiredString(p, "type", obj);
        if (type == "trigger") {
            param.type = AnimParamType::Trigger;
        } else if (type == "bool") {
            param.type = AnimParamType::Bool;
        } else if (type == "float") {
            param.type = AnimParamType::Float;
        } else if (type == "int") {
            param.type = AnimParamType::Int;
        } else {
            r.fail(obj, "type", "unknown type '" + type + "' (trigger, bool, float or int)");
        }
        if (const Value* d = p.find("default")) {
            switch (param.type) {
            case AnimParamType::Trigger:
                if (r.boolean(*d, obj, "default")) { r.fail(obj, "default", "a trigger starts unset"); }
                break;
            case AnimParamType::Bool:
                param.defaultValue = r.boolean(*d, obj, "default") ? 1.0f : 0.0f;
                break;
            case AnimParamType::Float:
                param.defaultValue = static_cast<float>(r.number(*d, obj, "default"));
                break;
            case AnimParamType::Int:
                param.defaultValue = static_cast<float>(r.integer(*d, obj, "default"));
                break;
            }
        }
        c.parameters.push_back(std::move(param));
    }
}

/// Frames of a clip named "sheet" (every frame) or "sheet/tag"; sheet names may hold '/'.
void readClip(const Reader& r, const std::string& clip, const std::string& obj, const AnimatorLoader::Resolver& res,
              AnimState& s) {
    // Calling an empty std::function would throw std::bad_function_call, so a resolver without a
    // sheet lookup is reported as a content error instead.
    if (!res.sheet) { r.fail(obj, "clip", "no sprite sheets to take clips from"); }
    // The full text is tried as a sheet name before it is split, so a sheet called "hero/run" wins
    // over the tag "run" of a sheet "hero". This route adds no tag events.
    if (const SpriteSheetInfo* whole = res.sheet(clip)) {
        s.frames = whole->frames;
        s.frameSeconds = whole->frameSeconds;
        return;
    }
    // Splitting at the last slash keeps slashes in the sheet name: "world/hero/run" becomes sheet
    // "world/hero" and tag "run". Texts that cannot be split, such as "hero", "/run" or "hero/",
    // are reported as an unknown sheet.
    size_t slash = clip.find_last_of('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == clip.size()) {
        r.fail(obj, "clip", "no sprite sheet '" + clip + "'");
    }
    std::string sheetName = clip.substr(0, slash), tagName = clip.substr(slash + 1);
    const SpriteSheetInfo* sheet = res.sheet(sheetName);
    if (!sheet) { r.fail(obj, "clip", "no sprite sheet '" + sheetName + "'"); }
    const SpriteSheetInfo::Tag* tag = sheet->tag(tagName);
    if (!tag) { r.fail(obj, "clip", "sprite sheet '" + sheetName + "' has no tag '" + tagName + "'"); }
    // The frame pointers are copied without ownership, so the sprites must outlive the controller.
    s.frames = tag->frames;
    s.frameSeconds = tag->frameSeconds;
    // The clip's own events come first; the state's are added to them.
    for (const auto& e : tag->events) { s.events.push_back({e.frame, e.function}); }
}

// Each state is read in a fixed order: frames from a clip or a list, then the frame rate, then
// events. The rate can discard durations the clip brought, and event frames can be range-checked
// only once the frame list is complete. A state with neither clip nor frames is accepted and has
// no frames.
void readStates(const Reader& r, const Value& list, const AnimatorLoader::Resolver& res, AnimatorController& c) {
    const auto& items = r.array(list, "", "states");
    if (items.empty()) { r.fail("", "states", "an animator needs at least one state"); }
    for (size_t i = 0; i < items.size(); ++i) {
        std::string obj = label("state", i);
        const Value& v = r.object(items[i], obj, "");
        AnimState s;
        s.name = r.requiredString(v, "name", obj);
        obj = label("state", i, s.name);
        r.onlyKeys(v, {"name", "clip", "frames", "frameRate", "loop", "events"}, obj);
        // readTransitions() turns the source "any" into -1, so a state of that name could never be
        // chosen as a source.
        if (s.name == "any") { r.fail(obj, "name", "'any' stands for every state in transitions"); }
        if (c.stateIndex(s.name) >= 0) { r.fail(obj, "name", "another state has this name"); }
        const Value* clip = v.find("clip");
        const Value* frames = v.find("frames");
        if (clip && frames) { r.fail(obj, "frames", "give either a clip or frames, not both"); }
        if (clip) { readClip(r, r.requiredString(v, "clip", obj), obj, res, s); }
        if (frames) {
            const auto& names = r.array(*frames, obj, "frames");
            for (size_t k = 0; k < names.size(); ++k) {
                std::string field = "frames[" + std::to_string(k) + "]";
                const std::string& n = r.string(names[k], obj, field);
                const Sprite* sp = res.sprite ? res.sprite(n) : nullptr;
                if (!sp) { r.fail(obj, field, "no sprite '" + n + "'"); }
                s.frames.push_back(sp);
            }
        }
        // Once the durations are gone, AnimState falls back to the rate: four frames at rate 8
        // last 0.5 seconds in all, whatever the sheet said.
        if (const Value* fr = v.find("frameRate")) {
            double rate = r.number(*fr, obj, "frameRate");
            // The negated comparison refuses NaN too; exactly 1000 still passes.
            if (!(rate > 0) || rate > kMaxFrameRate) {
                r.fail(obj, "frameRate", "must be above 0 and at most " + std::to_string(int(kMaxFrameRate)));
            }
            s.frameRate = static_cast<float>(rate);
            s.frameSeconds.clear();  // an explicit rate wins over the sheet's durations
        }
        if (const Value* lp = v.find("loop")) { s.loop = r.boolean(*lp, obj, "loop"); }
        if (const Value* evs = v.find("events")) {
            const auto& list = r.array(*evs, obj, "events");
            for (size_t k = 0; k < list.size(); ++k) {
                std::string eobj = obj + ": event " + std::to_string(k);
                const Value& ev = r.object(list[k], eobj, "");
                r.onlyKeys(ev, {"frame", "function"}, eobj);
                AnimEvent e;
                const Value* f = ev.find("frame");
                if (!f) { r.fail(eobj, "frame", "missing"); }
                e.frame = r.integer(*f, eobj, "frame");
                // Frames count from 0, so a state with four frames takes 0 to 3, and one without
                // frames rejects every event listed here. The sign is tested before the cast to
                // size_t, which would turn -1 into a huge number.
                if (e.frame < 0 || static_cast<size_t>(e.frame) >= s.frames.size()) {
                    r.fail(eobj, "frame",
                           "frame " + std::to_string(e.frame) + " is outside the state's " +
                               std::to_string(s.frames.size()) + " frames");
                }
                e.function = r.requiredString(ev, "function", eobj);
                // Operations are looked up by name at load time, so the components that offer them
                // must be registered before parsing. AssetCache does this in its constructor.
                if (!ComponentRegistry::instance().hasOperation(e.function)) {
                    r.fail(eobj, "function", "no component has an operation '" + e.function + "'");
                }
                s.events.push_back(std::move(e));
                // The list already holds the tag's events: with 250 of those, the state may add 6
                // and the seventh throws.
                if (s.events.size() > kMaxEvents) {
                    r.fail(obj, "events",
                           "more than " + std::to_string(kMaxEvents) +
                               " events a pass, with the clip's (the most a "
                               "state may send)");
                }
            }
        }
        c.states.push_back(std::move(s));
    }
}

// Translates the mode text, then checks that it suits the parameter type, so an unknown word and a
// known but unsuitable one give different messages.
AnimCondition readMode(const Reader& r, const std::string& mode, AnimParamType type, const std::string& obj) {
    AnimCondition m;
    if (mode == "if") {
        m = AnimCondition::If;
    } else if (mode == "ifnot") {
        m = AnimCondition::IfNot;
    } else if (mode == "greater") {
        m = AnimCondition::Greater;
    } else if (mode == "less") {
        m = AnimCondition::Less;
    } else if (mode == "equals") {
        m = AnimCondition::Equals;
    } else if (mode == "notequal") {
        m = AnimCondition::NotEqual;
    } else {
        r.fail(obj, "mode", "unknown mode '" + mode + "' (if, ifnot, greater, less, equals or notequal)");
    }
    bool flag = m == AnimCondition::If || m == AnimCondition::IfNot;
    bool fits = false;
    switch (type) {
    case AnimParamType::Trigger:
        fits = m == AnimCondition::If;
        break;
    case AnimParamType::Bool:
        fits = flag;
        break;
    case AnimParamType::Float:
        fits = m == AnimCondition::Greater || m == AnimCondition::Less;
        break;
    case AnimParamType::Int:
        fits = !flag;
        break;
    }
    if (!fits) {
        // Indexed by the numeric value of AnimParamType, so the texts must stay in the order
        // Trigger, Bool, Float, Int and gain an entry when the enum does.
        static const char* kAllowed[] = {"if", "if or ifnot", "greater or less", "greater, less, equals or notequal"};
        r.fail(obj, "mode",
               "'" + mode + "' does not apply to this parameter (use " + kAllowed[static_cast<int>(type)] + ")");
    }
    return m;
}

// Needs the parameters and states already in the controller. Names are resolved to indices here,
// and those stay right only while neither list is reordered.
void readTransitions(const Reader& r, const Value& list, AnimatorController& c) {
    const auto& items = r.array(list, "", "transitions");
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string obj = label("transition", i);
        const Value& v = r.object(items[i], obj, "");
        r.onlyKeys(v, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"}, obj);
        AnimTransition t;
        const std::string& from = r.requiredString(v, "from", obj);
        // -1 stands for any state, but stateIndex() also returns -1 for an unknown name. The
        // failure branch keeps a misspelt source from becoming a transition out of every state.
        if (from == "any") {
            t.from = -1;
        } else if ((t.from = c.stateIndex(from)) < 0) {
            r.fail(obj, "from", "no state '" + from + "'");
        }
        const std::string& to = r.requiredString(v, "to", obj);
        if ((t.to = c.stateIndex(to)) < 0) { r.fail(obj, "to", "no state '" + to + "'"); }
        if (const Value* conds = v.find("conditions")) {
            const auto& cl = r.array(*conds, obj, "conditions");
            for (size_t k = 0; k < cl.size(); ++k) {
                std::string cobj = obj + ": condition " + std::to_string(k);
                const Value& cv = r.object(cl[k], cobj, "");
                r.onlyKeys(cv, {"parameter", "mode", "threshold"}, cobj);
                AnimTransitionCondition cond;
                cond.parameter = r.requiredString(cv, "parameter", cobj);
                cond.parameterIndex = c.parameterIndex(cond.parameter);
                if (cond.parameterIndex < 0) { r.fail(cobj, "parameter", "no parameter '" + cond.parameter + "'"); }
                AnimParamType type = c.parameters[static_cast<size_t>(cond.parameterIndex)].type;
                cond.mode = readMode(r, r.requiredString(cv, "mode", cobj), type, cobj);
                const Value* th = cv.find("threshold");
                // The two flag modes need no threshold, but one that is given is still read and
                // must be a number.
                bool compares = cond.mode != AnimCondition::If && cond.mode != AnimCondition::IfNot;
                if (compares && !th) { r.fail(cobj, "threshold", "missing"); }
                if (th) {
                    cond.threshold = static_cast<float>(type == AnimParamType::Int ? r.integer(*th, cobj, "threshold")
                                                                                   : r.number(*th, cobj, "threshold"));
                }
                t.conditions.push_back(std::move(cond));
            }
        }
        const Value* exit = v.find("exitTime");
        // Giving an exit time means waiting for it, unless hasExitTime says otherwise.
        t.hasExitTime = exit != nullptr;
        // An explicit hasExitTime can part the two: false keeps an exitTime that is not waited
        // for, and true without exitTime waits for the default 1, the end of the first pass.
        if (const Value* h = v.find("hasExitTime")) { t.hasExitTime = r.boolean(*h, obj, "hasExitTime"); }
        if (exit) {
            t.exitTime = static_cast<float>(r.number(*exit, obj, "exitTime"));
            // There is no upper limit: for a looping state, 2.5 means halfway through the third
            // pass.
            if (t.exitTime < 0) { r.fail(obj, "exitTime", "must not be negative"); }
        }
        if (const Value* self = v.find("canTransitionToSelf")) {
            t.canTransitionToSelf = r.boolean(*self, obj, "canTransitionToSelf");
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            r.fail(obj, "conditions", "a transition without conditions needs an exit time (it would fire every frame)");
        }
        c.transitions.push_back(std::move(t));
    }
}

}  // namespace

// Only fetches the bytes, unchanged because the stream is binary; the content checks are in
// parse(). The path doubles as the file name in error messages.
std::unique_ptr<AnimatorController> AnimatorLoader::load(const std::string& path, const std::string& name,
                                                         const Resolver& resolver) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { throw ContentError(path, "", "", "cannot read the file"); }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text, path, name, resolver);
}

std::unique_ptr<AnimatorController> AnimatorLoader::parse(std::string_view json, const std::string& file,
                                                          const std::string& name, const Resolver& resolver) {
    Reader r(file);
    Value doc;
    std::string error;
    if (!json::parse(json, doc, error)) { r.fail("", "", "invalid JSON: " + error); }
    r.object(doc, "", "");
    r.onlyKeys(doc, {"parameters", "states", "transitions", "defaultState"}, "");
    auto c = std::make_unique<AnimatorController>(name);
    if (const Value* p = doc.find("parameters")) { readParameters(r, *p, *c); }
    const Value* states = doc.find("states");
    if (!states) { r.fail("", "states", "missing"); }
    readStates(r, *states, resolver, *c);
    if (const Value* t = doc.find("transitions")) { readTransitions(r, *t, *c); }
    c->defaultState = 0;
    // Resolved after the states are read, since the name must match one of them. Without the key
    // the first state is used, which exists because readStates() refuses an empty list.
    if (doc.find("defaultState")) {
        const std::string& d = r.requiredString(doc, "defaultState", "");
        if ((c->defaultState = c->stateIndex(d)) < 0) { r.fail("", "defaultState", "no state '" + d + "'"); }
    }
    return c;
}

}  // namespace cloudhop
