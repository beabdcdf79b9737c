/*
 * Sends each line to stderr, to the open file and to a bounded tail in memory, which the lookups
 * search for whole-line matches. Echo and level affect stderr alone.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace cloudhop {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(std::string_view line, Level level) {
    if (echo_ && (level == Level::Warning || verbose_)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();  // a crash must not take the last lines with it
    }
    // Dropping the oldest line first holds the tail at 4096 lines, so contains and count cannot
    // see anything older.
    if (tail_.size() >= kTailSize) { tail_.pop_front(); }
    tail_.emplace_back(line);
}

bool Log::contains(std::string_view line) const { return std::find(tail_.begin(), tail_.end(), line) != tail_.end(); }

size_t Log::count(std::string_view line) const {
    return static_cast<size_t>(std::count(tail_.begin(), tail_.end(), line));
}

bool Log::openFile(const std::string& path) {
    file_.close();
    // Closing a stream that has no open file sets its fail flag, so the flags are cleared before
    // the new open.
    file_.clear();
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

void logLine(std::string_view line) { Log::instance().write(line); }
void logInfo(std::string_view line) { Log::instance().write(line, Log::Level::Info); }

}  // namespace cloudhop
