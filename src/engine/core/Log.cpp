#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace cloudhop {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(std::string_view line) {
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (tail_.size() >= kTailSize) { tail_.pop_front(); }
    tail_.emplace_back(line);
}

bool Log::contains(std::string_view line) const { return std::find(tail_.begin(), tail_.end(), line) != tail_.end(); }

size_t Log::count(std::string_view line) const {
    return static_cast<size_t>(std::count(tail_.begin(), tail_.end(), line));
}

void logLine(std::string_view line) { Log::instance().write(line); }

}  // namespace cloudhop
