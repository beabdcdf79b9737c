#pragma once
// The outermost frame of every program (the game, the headless runner, the content tools): whatever
// escapes it, memory exhaustion included, ends as one line on stderr and a non-zero exit code, never
// as an abort with a core dump. Refused content keeps its own code (3); everything else is 6.
#include <functional>

namespace cloudhop {

class RunGuard {
public:
    static constexpr int kContentRefused = 3;
    static constexpr int kUnexpected = 6;

    /// Runs `body` and returns its exit code, or the code of what it threw (after one line naming
    /// `program`). Installs the terminate handler first.
    static int run(const char* program, const std::function<int()>& body);
    /// An exception thrown where none may pass (a destructor, a noexcept function, another thread)
    /// calls std::terminate: this handler writes one line and exits with kUnexpected instead.
    static void installTerminateHandler(const char* program);
};

}  // namespace cloudhop
