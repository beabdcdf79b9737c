#pragma once
// A level's run as it is played, kept so that a game the phone killed comes back exactly where it was:
// where the run began (the level and its file, the build, the key settings, the world's clock and
// random generator as the level began loading, the stored progress at that moment) and every input
// event since, with its frame counted from the run's start. It lives in the save store as one record
// beside the progress; each save appends the frames since the last one and the line "through N", in
// one durable write. It is saved at least once a second, whenever the game asks (a pause, the window
// losing the focus or closing) and together with every change of progress, so a change of progress
// is never kept without the frames that made it.
//
// Per frame it only appends the frame's input events to a buffer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

namespace cloudhop {

class AssetCache;
class Input;
class PrefStore;
class SceneManager;
class World;

/// A run read back from the store.
struct SavedRun {
    std::string build, level, hero;
    uint64_t seed = 0;
    uint64_t keysDigest = 0;
    uint64_t levelDigest = 0;
    Time start;                                           ///< the world's clock as the level began loading
    Random::Snapshot random;                              ///< the generator then
    std::vector<std::pair<std::string, int32_t>> values;  ///< the stored progress then, sorted by key
    /// What the game knew of the run besides (the world and level numbers it was opened as).
    std::vector<std::pair<std::string, int32_t>> game;
    std::string events;    ///< input script text, frames counted from the run's start
    uint64_t through = 0;  ///< every frame up to this one is kept

    /// "World 2-3" for the scene "world2-3"; other scenes by their name.
    std::string title() const;
};

class RunJournal {
public:
    static constexpr const char* kRecord = "run.journal";
    static constexpr uint64_t kFramesPerSave = 60;  ///< a second of play

    enum class State { Off, Idle, Recording, Replaying };

    /// `keysDigest` names the key settings (another binding plays the same keys differently).
    RunJournal(World& world, Input& input, PrefStore& prefs, const AssetCache& assets, SceneManager& scenes,
               uint64_t keysDigest);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    /// Off (the default) keeps no runs: tests, scripted runs and tools.
    void setEnabled(bool on);
    State state() const { return state_; }

    /// The running scene is a level whose run begins now (its game manager is being made).
    /// `game`: named numbers the game wants back with the run (SavedRun::game).
    void begin(const std::string& hero, const std::vector<std::pair<std::string, int32_t>>& game = {});
    /// The run is over (won, left for the menu): nothing of it is kept.
    void end();
    /// After every frame.
    void afterFrame();
    /// Keeps every frame so far now, the current one included (its input is all in by now).
    void save();

    /// Reads a saved run; nullopt with `reason` when the text is not a whole run.
    static std::optional<SavedRun> parse(std::string_view text, std::string& reason);
    /// The unfinished run in the store if this build can replay it; a saved run it cannot replay
    /// (truncated, another build, other keys, a level that is gone or changed) is removed with one line.
    std::optional<SavedRun> savedRun();
    /// Removes the saved run, logging "Saved run discarded: <why>" when `why` is not empty.
    void discard(const std::string& why);

    /// The main menu asks for the saved run back; the engine resumes it at the end of the frame.
    void requestResume() { resumeRequested_ = true; }
    bool takeResumeRequest() { return std::exchange(resumeRequested_, false); }
    /// While a saved run replays nothing is recorded; afterwards the same run goes on being kept.
    void beginReplay() { state_ = State::Replaying; }
    void endReplay(const SavedRun& run);
    void abortReplay() { state_ = State::Idle; }
    /// Set by the level's menus: shows the pause panel once a resumed run stands at its last frame.
    std::function<void()> onResumed;

    /// The level file's digest (FNV-1a of its bytes), 0 when it cannot be read.
    static uint64_t fileDigest(const std::string& path);
    /// What the world and generator were as the last load began (SceneManager::onBeforeLoad).
    void noteLoadBegins();

private:
    uint64_t frame() const;
    void recordThisFrame();

    World& world_;
    Input& input_;
    PrefStore& prefs_;
    const AssetCache& assets_;
    SceneManager& scenes_;
    uint64_t keysDigest_;
    State state_ = State::Off;
    bool resumeRequested_ = false;
    Time loadTime_;
    Random::Snapshot loadRandom_;
    uint64_t start_ = 0;     ///< the world frame the run counts from
    uint64_t recorded_ = 0;  ///< the last world frame whose input is in the buffer
    uint64_t saved_ = 0;     ///< the last world frame kept in the store
    InputRecorder buffer_;
};

}  // namespace cloudhop
