/*
 * Settings are described by one table of fields, each with a dotted path, a getter and a checked
 * setter, and loading, dumping and saving all walk that table. Loading starts from the built-in
 * values, applies the shipped file, takes a snapshot of the result as the defaults, then applies
 * the player's file on top. Saving compares the current values with that snapshot and writes back
 * just the differences, merged into the player's document as it was read. The snapshot must
 * therefore be taken between the two files.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "engine/input/PlayActions.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MoveAside.h"
#include "engine/platform/UrlOpener.h"

namespace cloudhop {

// One row of the settings table. The getter and setter must agree on the JSON form, because save()
// compares and writes what the getter returns and the next load hands it to the setter.
struct Settings::Field {
    // Held as a bare pointer, so the text must outlive the table: a literal, or a string with
    // static storage.
    const char* path;
    // Makes toValue(true) hide the value and makes apply() say "the default" instead of printing
    // what it kept.
    bool secret;
    std::function<Value(const Settings&)> get;
    /// Takes the value and returns "", or leaves the setting alone and returns what is wrong with it.
    std::function<std::string(Settings&, const Value&)> set;
};

namespace {

// Every parent of a field path has to be listed here, nested ones included. apply() descends only
// into these, so a field whose section is absent would be reported as unknown and never read from
// a file.
constexpr const char* kSections[] = {"window", "audio", "keys", "ads", "ads.units", "ads.offline", "social"};

// Mentions the kind of the wrong value and not its content, which lets the secret fields share it.
std::string expected(const char* what, const Value& v) {
    return std::string("expected ") + what + ", got " + Value::kindName(v.kind());
}

// Stream formatting drops trailing zeros, so a limit of 60.0 reads "60" in a message where
// std::to_string would give "60.000000".
std::string number(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

/// Floats written back as the short decimal the player typed, not as float noise (0.8, not 0.800000011).
Value decimal(float f) { return Value(std::round(static_cast<double>(f) * 1e6) / 1e6); }

// "ads.units.banner" gives {"ads", "units", "banner"}. The text after the last dot is added
// outside the loop, so a path without dots gives one part and the result is never empty.
std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = path.find('.', start)) != std::string_view::npos; start = dot + 1) {
        parts.emplace_back(path.substr(start, dot - start));
    }
    parts.emplace_back(path.substr(start));
    return parts;
}

// Null as soon as one part of the path is missing, which save() takes as "differs from the
// defaults".
const Value* lookup(const Value& doc, std::string_view path) {
    const Value* v = &doc;
    for (const auto& part : split(path)) {
        v = v->find(part);
        if (!v) { return nullptr; }
    }
    return v;
}

// Creates the sections it passes through: on an empty document "ads.units.banner" first makes
// "ads", then "units". Anything on the way that is not an object is replaced by one, so a player's
// "audio": 5 gives way once an audio setting has to be written.
void setAt(Value& doc, std::string_view path, Value value) {
    Value* v = &doc;
    for (const auto& part : split(path)) {
        if (!v->isObject()) { *v = Value::object(); }
        v = &(*v)[part];
    }
    *v = std::move(value);
}

/// Removes the setting at `path`, and any section left empty by it.
void removeAt(Value& doc, const std::vector<std::string>& parts, size_t depth = 0) {
    // A path that runs into a non-object has nothing to remove, and the stray value stays in the
    // document.
    if (!doc.isObject() || depth >= parts.size()) { return; }
    Value::Object& members = doc.mutableObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->first != parts[depth]) { continue; }
        if (depth + 1 == parts.size()) {
            members.erase(it);
        } else {
            removeAt(it->second, parts, depth + 1);
            // Checked after the recursion so that emptiness travels upwards: removing the last
            // unit from "ads.units" removes "units", and then "ads" too if nothing else is in it.
            // A section that still holds an unknown setting stays.
            if (it->second.isObject() && it->second.size() == 0) { members.erase(it); }
        }
        // Erasing invalidates the iterator, so the loop must not go round again after a match.
        return;
    }
}

}  // namespace

// Built once, on first use, and shared by every Settings object. The setters receive the object to
// change as an argument. The accessors are generic lambdas, so one accessor serves the getter with
// a const Settings and the setter with a mutable one.
const std::vector<Settings::Field>& Settings::fields() {
    static const std::vector<Field> table = [] {
        auto intField = [](const char* path, auto access, int lo, int hi) {
            return Field{path, false, [access](const Settings& s) { return Value(access(s)); },
                         [access, lo, hi](Settings& s, const Value& v) -> std::string {
                             if (!v.isInt()) { return expected("an integer", v); }
                             // The range is checked on the wide integer before the cast to int, so
                             // a huge number is refused and not wrapped into range. A window.width
                             // of 200 gives "expected an integer from 320 to 16384, got 200".
                             if (v.asInt() < lo || v.asInt() > hi) {
                                 return "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                        ", got " + std::to_string(v.asInt());
                             }
                             access(s) = static_cast<int>(v.asInt());
                             return {};
                         }};
        };
        auto floatField = [](const char* path, auto access, double lo, double hi) {
            return Field{path, false, [access](const Settings& s) { return decimal(access(s)); },
                         [access, lo, hi](Settings& s, const Value& v) -> std::string {
                             if (!v.isNumber()) { return expected("a number", v); }
                             const double d = v.asNumber();
                             // Written as a negated "inside the range" so that NaN, for which both
                             // comparisons are false, is refused as well.
                             if (!(d >= lo && d <= hi)) {
                                 return "expected a number from " + number(lo) + " to " + number(hi) + ", got " +
                                        number(d);
                             }
                             access(s) = static_cast<float>(d);
                             return {};
                         }};
        };
        auto boolField = [](const char* path, auto access) {
            return Field{path, false, [access](const Settings& s) { return Value(access(s)); },
                         [access](Settings& s, const Value& v) -> std::string {
                             if (!v.isBool()) { return expected("true or false", v); }
                             access(s) = v.asBool();
                             return {};
                         }};
        };
        // The check names only the kind of a wrong value, never the value: these may be secrets.
        auto secretField = [](const char* path, auto access) {
            return Field{path, true, [access](const Settings& s) { return Value(access(s)); },
                         [access](Settings& s, const Value& v) -> std::string {
                             if (!v.isString()) { return expected("a string", v); }
                             access(s) = v.asString();
                             return {};
                         }};
        };
        auto linkField = [](const char* path, auto access) {
            return Field{path, false, [access](const Settings& s) { return Value(access(s)); },
                         [access](Settings& s, const Value& v) -> std::string {
                             if (!v.isString()) { return expected("a string", v); }
                             std::string why;
                             // An empty string skips the address check, since it is how a link is
                             // switched off.
                             if (!v.asString().empty() && !UrlOpener::isAllowed(v.asString(), &why)) {
                                 return "not a web address we open: " + why;
                             }
                             access(s) = v.asString();
                             return {};
                         }};
        };
        auto keysField = [](const char* path, const std::string& action) {
            return Field{path, false,
                         [action](const Settings& s) {
                             Value list = Value::array();
                             for (const auto& k : s.keysFor(action)) { list.push(Value(k)); }
                             return list;
                         },
                         [action](Settings& s, const Value& v) -> std::string {
                             if (!v.isArray()) { return expected("a list of key names", v); }
                             // Names are collected here first and assigned in one go at the end,
                             // so one bad name in the list leaves the earlier binding whole. An
                             // empty list passes and unbinds the action.
                             std::vector<std::string> names;
                             for (const Value& e : v.asArray()) {
                                 if (!e.isString()) {
                                     return "expected key names, got " + std::string(Value::kindName(e.kind()));
                                 }
                                 if (keyFromName(e.asString()) == Key::None) {
                                     return "unknown key name '" + e.asString() + "'";
                                 }
                                 names.push_back(e.asString());
                             }
                             s.keys[action] = std::move(names);
                             return {};
                         }};
        };

        std::vector<Field> t = {
            intField(
                "window.width", [](auto& s) -> auto& { return s.window.width; }, 320, 16384),
            intField(
                "window.height", [](auto& s) -> auto& { return s.window.height; }, 240, 16384),
            boolField(
                "window.fullscreen", [](auto& s) -> auto& { return s.window.fullscreen; }),
            floatField(
                "audio.master", [](auto& s) -> auto& { return s.volumes.master; }, 0.0, 1.0),
            floatField(
                "audio.music", [](auto& s) -> auto& { return s.volumes.music; }, 0.0, 1.0),
            floatField(
                "audio.sfx", [](auto& s) -> auto& { return s.volumes.sfx; }, 0.0, 1.0),
            secretField(
                "ads.units.banner", [](auto& s) -> auto& { return s.adUnits.banner; }),
            secretField(
                "ads.units.interstitial", [](auto& s) -> auto& { return s.adUnits.interstitial; }),
            secretField(
                "ads.units.rewarded", [](auto& s) -> auto& { return s.adUnits.rewarded; }),
            floatField(
                "ads.offline.loadDelaySeconds", [](auto& s) -> auto& { return s.offlineAds.loadDelaySeconds; }, 0.0,
                60.0),
            floatField(
                "ads.offline.fillRate", [](auto& s) -> auto& { return s.offlineAds.fillRate; }, 0.0, 1.0),
            linkField(
                "social.facebook", [](auto& s) -> auto& { return s.social.facebook; }),
            linkField(
                "social.twitter", [](auto& s) -> auto& { return s.social.twitter; }),
            linkField(
                "social.youtube", [](auto& s) -> auto& { return s.social.youtube; }),
        };
        // Static because each Field keeps only the c_str() pointer: these strings must live as
        // long as the table and must not be changed after it is built. The action "Jump" becomes
        // "keys.Jump".
        static const std::vector<std::string> keyPaths = [] {
            std::vector<std::string> p;
            p.reserve(kActions.size());
            for (auto a : kActions) { p.push_back("keys." + std::string(a)); }
            return p;
        }();
        for (size_t i = 0; i < kActions.size(); ++i) {
            t.push_back(keysField(keyPaths[i].c_str(), std::string(kActions[i])));
        }
        return t;
    }();
    return table;
}

// A linear search with exact, case-sensitive comparison; null means that the path is a section or
// unknown.
const Settings::Field* Settings::findField(std::string_view path) {
    for (const Field& f : fields()) {
        if (path == f.path) { return &f; }
    }
    return nullptr;
}

bool Settings::isSection(std::string_view path) {
    for (const char* s : kSections) {
        if (path == s) { return true; }
    }
    return false;
}

Settings::Settings() {
    for (const PlayActions::Binding& b : PlayActions::kBuiltIn) {
        // Creates the entry even when no key follows, so an action without keys is still present
        // in the map.
        std::vector<std::string>& names = keys[std::string(b.action)];
        for (Key k : b.keys) {
            if (k != Key::None) { names.emplace_back(keyName(k)); }
        }
    }
}

const std::vector<std::string>& Settings::keysFor(std::string_view action) const {
    // Static, so the reference handed out for an unknown action stays valid after the call.
    static const std::vector<std::string> none;
    auto it = keys.find(action);
    return it == keys.end() ? none : it->second;
}

// Separates two kinds of false: a missing file leaves `unreadable` false and logs nothing, while a
// file that exists but cannot be read, parsed or taken as an object sets it and logs here. save()
// depends on that difference to decide whether a file must be kept aside.
bool Settings::readDocument(const std::filesystem::path& file, Value& doc, bool& unreadable) {
    unreadable = false;
    // The error_code overload keeps a file system error from throwing; such an error counts as a
    // missing file.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) { return false; }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !json::parse(text.str(), doc, error)) {
        logLine(ContentError::format(file.string(), "", "", (in ? error : "cannot be read") + "; using the defaults"));
        unreadable = true;
        return false;
    }
    if (!doc.isObject()) {
        logLine(ContentError::format(file.string(), "", "", expected("an object", doc) + "; using the defaults"));
        unreadable = true;
        return false;
    }
    return true;
}

// Walks the document, not the table, so settings that the file omits keep the value of the layer
// beneath. It calls itself for sections with the path so far: "ads", then "ads.units", then the
// field "ads.units.banner".
void Settings::apply(const Value& object, const std::string& prefix, const std::string& fileName) {
    for (const auto& [key, value] : object.asObject()) {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        if (const Field* f = findField(path)) {
            const std::string problem = f->set(*this, value);
            // Recorded only when the binding was accepted, so warnSharedKeys() blames a file that
            // really took effect. The 5 is the length of "keys.".
            if (problem.empty() && path.rfind("keys.", 0) == 0) { keysFrom_[path.substr(5)] = {layer_, fileName}; }
            if (!problem.empty()) {
                const std::string kept = f->secret ? "the default" : json::write(f->get(*this));
                logLine(ContentError::format(fileName, "", path, problem + "; keeping " + kept));
            }
        } else if (isSection(path)) {
            if (value.isObject()) {
                apply(value, path, fileName);
            } else {
                logLine(
                    ContentError::format(fileName, "", path, expected("an object", value) + "; keeping the defaults"));
            }
        } else {
            logLine(ContentError::format(fileName, "", path, "unknown setting, kept as it is"));
        }
    }
}

Settings Settings::load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile) {
    Settings s;
    Value doc;
    bool unreadable = false;
    if (s.readDocument(defaultsFile, doc, unreadable)) {
        s.apply(doc, "", defaultsFile.string());
    } else if (!unreadable) {
        // An unreadable file has already been logged by readDocument(), so only a missing one is
        // reported here.
        logLine(ContentError::format(defaultsFile.string(), "", "", "missing; using the built-in settings"));
    }
    // Must come after the shipped defaults and before the player's file: taken later, it would
    // contain the player's own choices and save() would drop them as defaults.
    s.defaults_ = s.toValue(false);
    s.userFile_ = userFile;
    if (s.readDocument(userFile, doc, s.userFileUnreadable_)) {
        // Ranks the player's file above the shipped one, which is layer 0, when a key clash is
        // traced to its file.
        s.layer_ = 1;
        s.apply(doc, "", userFile.string());
        s.userDocument_ = doc;
    }
    s.warnSharedKeys();
    return s;
}

// Remembers the first action seen for each key and reports every later action against it. With "A"
// bound to Jump and Punch, Jump comes first in the map's order and the line is written when Punch
// is reached.
void Settings::warnSharedKeys() const {
    std::map<Key, std::string> firstAction;
    for (const auto& [action, names] : keys) {
        for (const std::string& name : names) {
            const Key k = keyFromName(name);
            if (k == Key::None) { continue; }
            auto [it, fresh] = firstAction.emplace(k, action);
            // The same key listed twice for one action is no clash.
            if (fresh || it->second == action) { continue; }
            // Named where the clash was made: the later of the two bindings' files, at its action.
            std::pair<int, std::string> from{-1, "the built-in settings"};
            std::string field = action;
            for (const std::string& a : {it->second, action}) {
                // With >= a tie goes to the second action, so two bindings from the same file are
                // reported at the later one.
                if (auto f = keysFrom_.find(a); f != keysFrom_.end() && f->second.first >= from.first) {
                    from = f->second;
                    field = a;
                }
            }
            logLine(ContentError::format(from.second, "", "keys." + field,
                                         "key '" + name + "' is bound to both " + it->second + " and " + action +
                                             "; it does both"));
        }
    }
}

Settings Settings::load(const std::filesystem::path& defaultsFile, const DataFolder& folder) {
    return load(defaultsFile, *folder.path(kFileName));
}

Value Settings::toValue(bool redact) const {
    Value doc = Value::object();
    for (const Field& f : fields()) {
        Value v = f.get(*this);
        // An empty identifier stays empty, so a dump still shows whether one is set.
        if (redact && f.secret) { v = Value(v.asString().empty() ? "" : "<redacted>"); }
        setAt(doc, f.path, std::move(v));
    }
    return doc;
}

std::string Settings::redacted() const { return json::write(toValue(true)); }

bool Settings::save() {
    // An object made by the plain constructor has no file behind it.
    if (userFile_.empty()) {
        logLine("Settings were not loaded from a file; nothing to save them to");
        return false;
    }
    if (userFileUnreadable_) {
        std::string error;
        auto aside = moveAside(userFile_, "invalid", {}, std::chrono::system_clock::now(), error);
        if (!aside) {
            logLine("Could not keep the unreadable " + userFile_.string() + " aside (" + error +
                    "); settings not saved");
            // Stops here because writing on would destroy the only copy of what the player had in
            // the file.
            return false;
        }
        logLine("Kept the unreadable " + userFile_.string() + " as " + aside->string());
        // Cleared so that the next save does not move the fresh, valid file aside too.
        userFileUnreadable_ = false;
    }
    // Starts from the document as read, which is what carries unknown settings through. It is not
    // an object when there was no usable file.
    Value doc = userDocument_.isObject() ? userDocument_ : Value::object();
    for (const Field& f : fields()) {
        Value v = f.get(*this);
        const Value* d = lookup(defaults_, f.path);
        // Both sides came from the same getter, so floats are compared after the same rounding.
        // With a default volume of 1, a player's 0.8 is written; set back to 1, it is removed, and
        // a later change of the shipped default will reach the player.
        if (d && *d == v) {
            removeAt(doc, split(f.path));
        } else {
            setAt(doc, f.path, std::move(v));
        }
    }
    std::string error;
    if (!writeFileAtomically(userFile_, json::write(doc, 2) + "\n", error)) {
        logLine("Could not save settings: " + error);
        return false;
    }
    // Updated only after the write succeeded, so it keeps matching what is on disk.
    userDocument_ = doc;
    return true;
}

}  // namespace cloudhop
