#pragma once
// Internal invariants: things no content and no player can cause, only a fault of ours.
//     if (!CLOUDHOP_CHECK(body != nullptr, "collider without a body")) { return; }
// The macro is true when the condition holds. When it does not, a strict build (tests, and any
// build without NDEBUG) throws CheckFailure naming file:line, the condition and the message, so the
// fault is seen where it happens; a release build writes that line to the log once per call site
// and the macro is false, so the caller takes its recovery path and play goes on. The message is
// built only when the check fails.
#include <stdexcept>
#include <string>

namespace cloudhop {

/// A broken internal invariant, in a strict build.
struct CheckFailure : std::logic_error {
    using std::logic_error::logic_error;
};

class Check {
public:
    enum class Mode { Throw, LogOnce };

    /// Throw without NDEBUG, LogOnce with it; the test program sets Throw.
    static Mode mode();
    static void setMode(Mode m);
    /// Call sites that have logged once log again (tests).
    static void forgetReports();

    template <class MakeMessage>
    static bool fail(const char* condition, const char* file, int line, MakeMessage&& makeMessage) {
        if (mode() == Mode::LogOnce && reported(file, line)) { return false; }
        return report(condition, file, line, makeMessage());
    }

    static std::string message() { return {}; }
    static std::string message(std::string text) { return text; }

private:
    static bool reported(const char* file, int line);
    /// Throws, or logs and remembers the site; returns false.
    static bool report(const char* condition, const char* file, int line, const std::string& message);
};

}  // namespace cloudhop

/// True when `cond` holds; otherwise throws (strict builds) or logs once and is false (release).
#define CLOUDHOP_CHECK(cond, ...)                                                                                      \
    (static_cast<bool>(cond) ||                                                                                        \
     ::cloudhop::Check::fail(#cond, __FILE__, __LINE__, [&] { return ::cloudhop::Check::message(__VA_ARGS__); }))
