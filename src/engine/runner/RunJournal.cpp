/*
 * Keeps a level's run as text in the preference store, so that it can be replayed later. begin()
 * writes a head with everything the replay starts from: build, level, clock, random state and
 * stored values. afterFrame() then collects input, and save() appends it in batches, each closed
 * by a "through" line. savedRun() reads the text back through parse() and discards a run that no
 * longer fits this build, key settings or level file. The state decides what each call may do:
 * only Recording gathers frames, and only Idle offers a saved run.
 */
#include "engine/runner/RunJournal.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/BuildId.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefStore.h"

namespace cloudhop {

namespace {

// parse() compares the whole line, so changing this text makes it refuse the runs already kept.
constexpr std::string_view kFirstLine = "cloudhop run 1";

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Seventeen significant digits bring a double back to exactly the same value, so the replay starts
// on the same clock.
std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The whole text must be the number: "12x", an empty text and a value too large for 64 bits all
// fail. In base 16 no "0x" prefix is accepted, which matches what hex() writes.
bool readUnsigned(std::string_view s, uint64_t& out, int base = 10) {
    if (s.empty()) { return false; }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && end == s.data() + s.size();
}

bool readDouble(const std::string& s, double& out) {
    if (s.empty()) { return false; }
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

/// Splits "word rest of line".
std::pair<std::string_view, std::string_view> firstWord(std::string_view line) {
    // Only the first space splits. "value 3 best time" gives "value" and "3 best time", and a
    // second split gives "3" and "best time", so a key may contain spaces.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) { return {line, {}}; }
    return {line.substr(0, space), line.substr(space + 1)};
}

// Two spaces in a row give an empty word, which the callers' word counts and number checks then
// refuse.
std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    while (!s.empty()) {
        auto [w, rest] = firstWord(s);
        out.emplace_back(w);
        s = rest;
    }
    return out;
}

// Empty when the level is not in the asset list of scenes; begin() and savedRun() both take that
// as nothing to resume.
std::string levelPath(const AssetCache& assets, const std::string& level) {
    const int idx = assets.sceneIndex(level);
    if (idx < 0) { return {}; }
    return assets.pathOf(assets.scenes()[static_cast<size_t>(idx)].file);
}

}  // namespace

std::string SavedRun::title() const {
    // "world2-3" -> "World 2-3"
    if (level.size() > 5 && level.compare(0, 5, "world") == 0) { return "World " + level.substr(5); }
    return level;
}

RunJournal::RunJournal(World& world, Input& input, PrefStore& prefs, const AssetCache& assets, SceneManager& scenes,
                       uint64_t keysDigest)
    : world_(world), input_(input), prefs_(prefs), assets_(assets), scenes_(scenes), keysDigest_(keysDigest) {
    // A change of progress is kept together with the frames that made it, in the same write.
    prefs_.setBeforeValuesWrite([this] { save(); });
}

// The hook holds this object's address, so it must be taken out before the journal goes, and the
// store must outlive the journal.
RunJournal::~RunJournal() { prefs_.setBeforeValuesWrite({}); }

void RunJournal::setEnabled(bool on) {
    if (!on) {
        state_ = State::Off;
    } else if (state_ == State::Off) {
        state_ = State::Idle;
    }
}

uint64_t RunJournal::frame() const { return world_.time().frameCount; }

// Has to run before the load uses the clock or draws random numbers: begin() writes these copies,
// not the values of its own moment, so a replay can repeat the load itself.
void RunJournal::noteLoadBegins() {
    loadTime_ = world_.time();
    loadRandom_ = Random::snapshot();
}

uint64_t RunJournal::fileDigest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) { return 0; }
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    char buf[4096];
    // The last read usually comes up short and fails, but gcount() still tells how many bytes
    // arrived, so the file's tail is hashed too.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

void RunJournal::begin(const std::string& hero, const std::vector<std::pair<std::string, int32_t>>& game) {
    // During a replay the level starts again and may call this; the saved record must not be
    // overwritten then.
    if (state_ == State::Off || state_ == State::Replaying) { return; }
    const std::string level = scenes_.activeSceneName();
    const std::string path = levelPath(assets_, level);
    if (path.empty()) {  // a level opened by its file: nothing to come back to
        end();
        return;
    }
    const Time& t = loadTime_;
    std::string head;
    head.append(kFirstLine).append("\nbuild ").append(buildId());
    head.append("\nlevel ").append(level).append("\nhero ").append(hero);
    head.append("\nseed ").append(std::to_string(loadRandom_.seed));
    head.append("\nkeys ").append(hex(keysDigest_)).append("\nfile ").append(hex(fileDigest(path)));
    head.append("\nclock ").append(std::to_string(t.frameCount));
    for (double v : {t.time, static_cast<double>(t.deltaTime), t.unscaledTime, static_cast<double>(t.unscaledDeltaTime),
                     static_cast<double>(t.timeScale), t.physicsAccumulator}) {
        head.append(" ").append(exact(v));
    }
    head.append("\nrandom ").append(hex(loadRandom_.s0)).append(" ").append(hex(loadRandom_.s1));
    // The number stands before the key because the key may contain spaces. These are the stored
    // values as the run begins.
    for (const auto& [key, value] : prefs_.all()) {
        head.append("\nvalue ").append(std::to_string(value)).append(" ").append(key);
    }
    for (const auto& [name, value] : game) {
        head.append("\ngame ").append(std::to_string(value)).append(" ").append(name);
    }
    // "through 0" says that no frame is kept yet, so the record can be read back from its first
    // write on.
    head.append("\nevents\nthrough 0\n");
    buffer_.take();
    // Input frames are counted from here: with a start at frame 500, frame 501 is written as 1.
    start_ = recorded_ = saved_ = frame();
    state_ = State::Recording;
    prefs_.setRecord(kRecord, head);
}

void RunJournal::end() {
    // A replay that reaches the end of its level must not delete the record it is being read from.
    if (state_ == State::Off || state_ == State::Replaying) { return; }
    state_ = State::Idle;
    buffer_.take();
    if (!prefs_.record(kRecord).empty()) { prefs_.deleteRecord(kRecord); }
}

void RunJournal::recordThisFrame() {
    const uint64_t f = frame();
    // Keeps each frame to one entry. When a change of progress calls save() in the middle of a
    // frame, that frame is recorded there and then, and afterFrame() finds it already done.
    if (f <= recorded_) { return; }
    buffer_.recordFrame(f - start_, input_);
    recorded_ = f;
}

void RunJournal::afterFrame() {
    if (state_ != State::Recording) { return; }
    recordThisFrame();
    if (recorded_ - saved_ >= kFramesPerSave) { save(); }
}

void RunJournal::save() {
    if (state_ != State::Recording) { return; }
    recordThisFrame();
    // With no new frame there is nothing to append, so frequent progress writes do not fill the
    // record with empty batches.
    if (recorded_ == saved_) { return; }
    std::string text = buffer_.take();
    // Events and their closing line go to the store in one call. With the start at 500 and the
    // last frame at 560 the line reads "through 60", even if the final frames had no events.
    text.append("through ").append(std::to_string(recorded_ - start_)).append("\n");
    saved_ = recorded_;
    prefs_.appendRecord(kRecord, text);
}

void RunJournal::endReplay(const SavedRun& run) {
    recorded_ = saved_ = frame();
    // Numbering continues where the saved text stopped. At frame 560 with 60 frames kept, the
    // start becomes 500 and the next frame is written as 61, which parse() requires to be above
    // the last "through".
    start_ = recorded_ - run.through;
    buffer_.take();
    state_ = State::Recording;
}

// Reads the head line by line up to "events", then the input batches. Any line it does not know or
// cannot read refuses the whole run, with the line number in the reason.
std::optional<SavedRun> RunJournal::parse(std::string_view text, std::string& reason) {
    SavedRun run;
    bool inEvents = false, haveClock = false, haveRandom = false, haveKeys = false, haveFile = false;
    bool afterThrough = true;
    uint64_t lastEventFrame = 0;
    size_t lineNo = 0;
    auto fail = [&](const std::string& why) {
        reason = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // Complete records end in a newline, so a last line without one was cut off.
        if (nl == std::string_view::npos) {
            ++lineNo;
            return fail("it ends in the middle of a line (truncated)");
        }
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        ++lineNo;
        if (lineNo == 1) {
            if (line != kFirstLine) { return fail("not a saved run"); }
            continue;
        }
        auto [word, rest] = firstWord(line);
        if (inEvents) {
            if (line.empty() || line.front() == '#') { continue; }
            uint64_t n = 0;
            if (word == "through") {
                // The count may stand still or grow, but not fall behind an event already read.
                // After an event at frame 9, "through 8" is refused, while "through 12" means
                // three more frames without events.
                if (!readUnsigned(rest, n) || n > InputScript::kMaxFrame || n < run.through || n < lastEventFrame) {
                    return fail("impossible frame number");
                }
                run.through = n;
                afterThrough = true;
                continue;
            }
            if (!readUnsigned(word, n) || n > InputScript::kMaxFrame) { return fail("impossible frame number"); }
            if (rest.empty()) { return fail("an event without a kind"); }
            // Several events may share a frame inside a batch, but none may fall in a batch
            // already closed: after "through 60", frame 60 is refused and 61 is accepted.
            if (n <= run.through || n < lastEventFrame) {
                return fail("frame " + std::to_string(n) + " is out of order");
            }
            lastEventFrame = n;
            afterThrough = false;
            run.events.append(line).append("\n");
            continue;
        }
        if (word == "build") {
            run.build = rest;
        } else if (word == "level") {
            run.level = rest;
        } else if (word == "hero") {
            run.hero = rest;
        } else if (word == "seed") {
            if (!readUnsigned(rest, run.seed)) { return fail("bad seed"); }
        } else if (word == "keys") {
            haveKeys = readUnsigned(rest, run.keysDigest, 16);
            if (!haveKeys) { return fail("bad key digest"); }
        } else if (word == "file") {
            haveFile = readUnsigned(rest, run.levelDigest, 16);
            if (!haveFile) { return fail("bad level digest"); }
        } else if (word == "clock") {
            const std::vector<std::string> w = words(rest);
            double v[6];
            // The frame count and six times, in the order begin() writes them. The size is tested
            // first, so no missing word is read.
            bool ok = w.size() == 7 && readUnsigned(w[0], run.start.frameCount);
            for (size_t i = 0; ok && i < 6; ++i) { ok = readDouble(w[i + 1], v[i]); }
            if (!ok) { return fail("bad clock"); }
            run.start.time = v[0];
            run.start.deltaTime = static_cast<float>(v[1]);
            run.start.unscaledTime = v[2];
            run.start.unscaledDeltaTime = static_cast<float>(v[3]);
            run.start.timeScale = static_cast<float>(v[4]);
            run.start.physicsAccumulator = v[5];
            haveClock = true;
        } else if (word == "random") {
            const std::vector<std::string> w = words(rest);
            haveRandom =
                w.size() == 2 && readUnsigned(w[0], run.random.s0, 16) && readUnsigned(w[1], run.random.s1, 16);
            if (!haveRandom) { return fail("bad random state"); }
        } else if (word == "value" || word == "game") {
            auto [number, key] = firstWord(rest);
            int32_t v = 0;
            // Stored values are signed, so "-5" is read here, unlike in readUnsigned().
            auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
            if (ec != std::errc() || end != number.data() + number.size() || key.empty()) {
                return fail("bad stored value");
            }
            (word == "value" ? run.values : run.game).emplace_back(std::string(key), v);
        } else if (word == "events" && rest.empty()) {
            inEvents = true;
        } else {
            return fail("unknown line");
        }
        if (inEvents) {
            // Reached once, on the "events" line itself, since the lines after it continue further
            // up. Nothing can be added to the head later, so it has to be complete now.
            if (run.build.empty() || run.level.empty() || !haveClock || !haveRandom || !haveKeys || !haveFile) {
                return fail("the run's start is incomplete");
            }
        }
    }
    if (!inEvents) { return fail("it ends before its input (truncated)"); }
    // Events without a closing "through" belong to a batch that was not fully written.
    if (!afterThrough) { return fail("it ends in the middle of a save (truncated)"); }
    try {
        // The parsed script is thrown away; the call only proves that the events can be read, so a
        // bad one is refused here and not halfway through a replay.
        InputScript::parse(run.events, RunJournal::kRecord);
    } catch (const ContentError& e) {
        reason = e.what();
        return std::nullopt;
    }
    return run;
}

std::optional<SavedRun> RunJournal::savedRun() {
    if (state_ == State::Off) { return std::nullopt; }
    const std::string text = prefs_.record(kRecord);
    // While a run is being recorded or replayed, the stored text belongs to that run and is not
    // offered.
    if (text.empty() || state_ != State::Idle) { return std::nullopt; }
    std::string reason;
    std::optional<SavedRun> run = parse(text, reason);
    if (!run) {
        discard(reason);
        return std::nullopt;
    }
    // A replay repeats input, not results, so it needs the same program, keys and level file. Any
    // difference discards the run before it is tried.
    if (run->build != buildId()) {
        discard("it was kept by another build (" + run->build + ")");
        return std::nullopt;
    }
    if (run->keysDigest != keysDigest_) {
        discard("the key settings changed since");
        return std::nullopt;
    }
    const std::string path = levelPath(assets_, run->level);
    if (path.empty()) {
        discard("there is no level '" + run->level + "'");
        return std::nullopt;
    }
    if (fileDigest(path) != run->levelDigest) {
        discard("the level '" + run->level + "' has changed since");
        return std::nullopt;
    }
    return run;
}

// An empty reason removes the record without a log line.
void RunJournal::discard(const std::string& why) {
    if (!why.empty()) { logLine("Saved run discarded: " + why); }
    if (!prefs_.record(kRecord).empty()) { prefs_.deleteRecord(kRecord); }
}

}  // namespace cloudhop
