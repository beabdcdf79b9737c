// Whatever a program throws ends as one line on stderr and an exit code, never an abort: checked in
// child processes, whose stderr and exit status are what a player's shell would see.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/runner/RunGuard.h"

using namespace cloudhop;

namespace {

struct Outcome {
    int code = -1;    // exit code, or -signal
    std::string err;  // what the child wrote to stderr
};

Outcome inChild(const std::function<int()>& body) {
    int fds[2];
    if (pipe(fds) != 0) { return {}; }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 2);
        _exit(body());
    }
    close(fds[1]);
    Outcome o;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) { o.err.append(buf, static_cast<size_t>(n)); }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return o;
}

void throwsThrough() noexcept(false) { throw std::runtime_error("a fault deep inside"); }
void cannotThrow() noexcept { throwsThrough(); }

}  // namespace

TEST(RunGuard, EveryEscapeIsOneLineAndAnExitCode) {
    struct Case {
        const char* name;
        std::function<int()> body;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"a normal exit", [] { return 4; }, 4, ""},
        {"refused content", []() -> int { throw ContentError("levels/a.tmx", "object 'A'", "x", "bad"); }, 3,
         "tool: Content refused: levels/a.tmx: object 'A': field 'x': bad\n"},
        {"memory", []() -> int { throw std::bad_alloc(); }, 6, "tool: out of memory\n"},
        {"a library's error", []() -> int { throw std::runtime_error("boom"); }, 6, "tool: unexpected error: boom\n"},
        {"not even an exception", []() -> int { throw 42; }, 6,
         "tool: unexpected error: an exception of unknown type\n"},
        {"a throw through noexcept",
         []() -> int {
             cannotThrow();
             return 0;
         },
         6, "tool: unexpected error: a fault deep inside\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = inChild([&] { return RunGuard::run("tool", c.body); });
        EXPECT_EQ(o.code, c.code) << c.name << ": " << o.err;
        EXPECT_EQ(o.err, c.line) << c.name;
    }
}
