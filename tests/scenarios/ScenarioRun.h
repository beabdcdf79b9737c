/*
 * Each object owns a temporary directory, launches the game binary through the shell with its data
 * kept there, and parses the JSON dump into one Value that the query methods read. Input files and
 * seeded preferences have to be in place before run(), and the queries have a dump to read only
 * after it. A further run() keeps the data folder but replaces the state and the console output,
 * so pointers returned by earlier queries must not be used after it. Destruction removes the whole
 * directory.
 */
#pragma once
// Runs the game headless on a level with an input file and reads back the dumped state.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Value.h"
#include "engine/platform/SqlitePrefStore.h"

namespace cloudhop::test {

class ScenarioRun {
public:
    explicit ScenarioRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("cloudhop-scenario-" + name + "-" + std::to_string(::getpid()))) {
        // Process ids get reused, so a directory of the same name may survive from an earlier run.
        // Two objects with the same name in one process would share it, and the second would wipe
        // the first's files.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    ~ScenarioRun() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() const { return dir_; }

    /// Stored progress the run starts from.
    void seed(const std::string& key, int value) {
        // The store is a local, so it is destroyed before run() can start the game on the same
        // file.
        SqlitePrefStore store(dir_ / "data" / SqlitePrefStore::kFileName);
        store.setInt(key, value);
    }

    /// Runs `frames` frames; returns the exit code. The dump is in state().
    /// `extra`: more command-line arguments, quoted as the shell wants them.
    int run(const std::string& level, const std::filesystem::path& input, int frames, const std::string& extra = "") {
        const auto dump = dir_ / "state.json";
        std::ostringstream cmd;
        cmd << '"' << CLOUDHOP_BINARY << "\" --headless --level \"" << level << "\" --frames " << frames
            << " --data-dir \"" << (dir_ / "data").string() << "\" --input \"" << input.string() << "\" --dump-state \""
            << dump.string() << "\" " << extra << " > \"" << (dir_ / "out.txt").string() << "\" 2>&1";
        // system() waits for the command and returns a wait status, not the exit code. On Linux an
        // exit code of 3 arrives as 768, which WEXITSTATUS turns back into 3.
        const int status = std::system(cmd.str().c_str());
        std::ifstream in(dump);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!json::parse(text.str(), state_, error)) { state_ = Value(); }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const Value& state() const { return state_; }
    /// What the run wrote to its console, for failure messages.
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const Value* object(const std::string& path) const {
        for (const Value& o : objects()) {
            if (const Value* p = o.find("path"); p && p->asString() == path) { return &o; }
        }
        return nullptr;
    }
    /// The fields of the first component of `type` in the scene.
    const Value* fields(const std::string& type) const {
        for (const Value& o : objects()) {
            for (const Value& c : o.find("components")->asArray()) {
                if (c.find("type")->asString() == type) { return c.find("fields"); }
            }
        }
        return nullptr;
    }
    int pref(const std::string& key, int absent) const {
        const Value* prefs = state_.find("prefs");
        const Value* v = prefs ? prefs->find(key) : nullptr;
        return v ? static_cast<int>(v->asInt()) : absent;
    }
    bool logged(const std::string& line) const {
        if (const Value* log = state_.find("log")) {
            for (const Value& l : log->asArray()) {
                // The whole line must match; a part of it does not count.
                if (l.asString() == line) { return true; }
            }
        }
        return false;
    }
    int soundsOf(const std::string& clip) const {
        int n = 0;
        if (const Value* sounds = state_.find("sounds")) {
            for (const Value& s : sounds->asArray()) { n += s.find("clip")->asString() == clip; }
        }
        return n;
    }

private:
    const Value::Array& objects() const {
        // Static, so the reference returned for a dump without objects stays valid after the call.
        static const Value::Array none;
        const Value* o = state_.find("objects");
        return o ? o->asArray() : none;
    }

    std::filesystem::path dir_;
    Value state_;
};

}  // namespace cloudhop::test
