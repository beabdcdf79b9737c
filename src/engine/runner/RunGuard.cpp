/*
 * Turns exceptions that escape a program into one line on stderr and an exit code. run() and the
 * terminate handler both pass the exception to codeFor(), which rethrows it to learn its type.
 */
#include "engine/runner/RunGuard.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

const char* gProgram = "cloudhop";

// No allocation on these paths: after std::bad_alloc even a std::string may fail.
void say(const char* what, const char* detail) {
    std::fprintf(stderr, "%s: %s%s%s\n", gProgram, what, detail && *detail ? ": " : "", detail ? detail : "");
    std::fflush(stderr);
}

int codeFor(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const ContentError& c) {
        say("Content refused", c.what());
        return RunGuard::kContentRefused;
    } catch (const std::bad_alloc&) { say("out of memory", nullptr); } catch (const std::exception& x) {
        // std::bad_alloc is a std::exception too, so its handler has to stand before this one.
        say("unexpected error", x.what());
    } catch (...) { say("unexpected error", "an exception of unknown type"); }
    return RunGuard::kUnexpected;
}

[[noreturn]] void onTerminate() {
    if (std::exception_ptr e = std::current_exception()) {
        codeFor(e);
    } else {
        say("unexpected error", "terminated");
    }
    // The code from codeFor() is dropped here: even refused content exits with 6. _Exit runs no
    // destructors or exit hooks.
    std::_Exit(RunGuard::kUnexpected);
}

}  // namespace

void RunGuard::installTerminateHandler(const char* program) {
    // Only the pointer is kept, so the text must live as long as the program.
    gProgram = program;
    std::set_terminate(onTerminate);
}

int RunGuard::run(const char* program, const std::function<int()>& body) {
    installTerminateHandler(program);
    try {
        return body();
    } catch (...) { return codeFor(std::current_exception()); }
}

}  // namespace cloudhop
