#pragma once
// The game's log: plain lines to stderr, with the most recent ones kept in memory so tests and the
// state dump can read exactly what was written.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cloudhop {

class Log {
public:
    static constexpr size_t kTailSize = 4096;

    static Log& instance();

    void write(std::string_view line);
    /// The last lines written, oldest first.
    const std::deque<std::string>& tail() const { return tail_; }
    bool contains(std::string_view line) const;
    size_t count(std::string_view line) const;
    void clear() { tail_.clear(); }
    /// Tests and headless runs keep stderr quiet; the tail still fills.
    void setEcho(bool echo) { echo_ = echo; }

private:
    std::deque<std::string> tail_;
    bool echo_ = true;
};

/// Writes one line to the game's log.
void logLine(std::string_view line);

}  // namespace cloudhop
