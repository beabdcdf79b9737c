#pragma once
// The player's settings: "settings.json" in the data folder, layered over the shipped defaults in
// assets/settings.json, which are layered over the values built in here. A bad value is refused with one
// line naming the file and the field, and the value beneath it stays; settings this version does not
// know are reported and carried through a save untouched. The advert unit identifiers are treated as
// secrets: no log line or dump ever shows them.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace cloudhop {

class DataFolder;

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    /// The actions that key bindings name.
    static constexpr std::array<std::string_view, 7> kActions = {"MoveLeft", "MoveRight", "Jump", "Down",
                                                                 "Punch",    "Shoot",     "Pause"};

    struct Window {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };
    struct Volumes {  // each 0..1
        float master = 1.0f;
        float music = 1.0f;
        float sfx = 1.0f;
    };
    struct AdUnits {
        std::string banner, interstitial, rewarded;
    };
    struct SocialLinks {  // http(s) addresses, or empty for none
        std::string facebook, twitter, youtube;
    };
    struct OfflineAds {
        float loadDelaySeconds = 1.0f;  // 0..60
        float fillRate = 1.0f;          // 0..1: the share of requests that get an advert
    };
    /// Action → SDL key names ("Left", "Space", "A").
    using KeyBindings = std::map<std::string, std::vector<std::string>, std::less<>>;

    /// The built-in values alone.
    Settings();

    /// `defaultsFile` then `userFile` over the built-in values; either file may be missing. Never throws:
    /// every problem is one log line. save() later writes to `userFile`.
    static Settings load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile);
    /// The same, with the player's file being "settings.json" in `folder`.
    static Settings load(const std::filesystem::path& defaultsFile, const DataFolder& folder);

    /// Writes the values that differ from the defaults, plus every unknown setting read, to the player's
    /// file, atomically. A file that could not be read is first kept aside under a dated name rather than
    /// overwritten. False (and one log line) on failure.
    bool save();

    /// Every setting as JSON text with the advert unit identifiers hidden: safe for logs and reports.
    std::string redacted() const;

    /// The keys bound to `action`; empty for an action with none.
    const std::vector<std::string>& keysFor(std::string_view action) const;

    Window window;
    Volumes volumes;
    KeyBindings keys;
    AdUnits adUnits;
    SocialLinks social;
    OfflineAds offlineAds;

private:
    struct Field;
    static const std::vector<Field>& fields();
    static const Field* findField(std::string_view path);
    static bool isSection(std::string_view path);

    /// Reads `file` if it exists; nullopt-like false when it is missing or unreadable (`unreadable` set).
    static bool readDocument(const std::filesystem::path& file, Value& doc, bool& unreadable);
    void apply(const Value& object, const std::string& prefix, const std::string& fileName);
    /// One line for every key bound to more than one action (it does all of them), naming the file
    /// that made the clash (the later of the two bindings' files).
    void warnSharedKeys() const;
    Value toValue(bool redact) const;

    Value defaults_;      // the layers beneath the player's file, to tell the player's own choices apart
    Value userDocument_;  // the player's file as read, unknown settings included
    std::filesystem::path userFile_;
    bool userFileUnreadable_ = false;
    /// The file that last bound each action, and the layer it is (the player's file comes later).
    std::map<std::string, std::pair<int, std::string>, std::less<>> keysFrom_;
    int layer_ = 0;
};

}  // namespace cloudhop
