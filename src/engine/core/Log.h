#pragma once
// The game's log: plain lines, the most recent ones kept in memory so tests and the state dump can
// read exactly what was written. Every line also goes to the log file once one is open (the data
// folder's, for a played game); the terminal shows warnings only, or everything when verbose.
#include <cstddef>
#include <deque>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace cloudhop {

class Log {
public:
    static constexpr size_t kTailSize = 4096;

    static Log& instance();

    enum class Level { Info, Warning };

    void write(std::string_view line, Level level = Level::Warning);
    /// The last lines written, oldest first.
    const std::deque<std::string>& tail() const { return tail_; }
    bool contains(std::string_view line) const;
    size_t count(std::string_view line) const;
    void clear() { tail_.clear(); }
    /// Tests and headless runs keep stderr quiet; the tail still fills.
    void setEcho(bool echo) { echo_ = echo; }
    /// Info lines reach the terminal too.
    void setVerbose(bool verbose) { verbose_ = verbose; }
    /// Appends every later line to `path`; false (and the terminal only) when it cannot be opened.
    bool openFile(const std::string& path);
    void closeFile() { file_.close(); }

private:
    std::deque<std::string> tail_;
    std::ofstream file_;
    bool echo_ = true;
    bool verbose_ = false;
};

/// Writes one line to the game's log: something a player or level designer should see (a content
/// mistake, a refused file, a missing device).
void logLine(std::string_view line);
/// Writes a line that only tells what happened (a level unlocked, a trigger entered): kept in the log
/// file and the memory tail, shown on the terminal only when verbose.
void logInfo(std::string_view line);

}  // namespace cloudhop
