#include "engine/runner/WindowRunner.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/runner/WindowSession.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace cloudhop {

#ifdef __EMSCRIPTEN__
namespace {

// One animation frame, at the browser's time for it (milliseconds); false ends the loop. The page's
// hooks (web/page.js) are told of the first frame shown and of the run's end.
EM_BOOL browserFrame(double frameMs, void* arg) {
    auto* session = static_cast<WindowSession*>(arg);
    WindowSession::Pass pass = WindowSession::Pass::Over;
    bool failed = false;
    WindowRunResult r;
    try {
        session->setFrameTime(frameMs / 1000.0);
        pass = session->pass();
        if (pass == WindowSession::Pass::Over) { r = session->finish(); }
    } catch (const std::exception& e) {
        logLine(std::string("Unexpected failure: ") + e.what());
        failed = true;
    } catch (...) {
        logLine("Unexpected failure: an exception of unknown type");
        failed = true;
    }
    if (pass == WindowSession::Pass::Ran && session->result().drawn == 1) {
        EM_ASM({
            if (Module.cloudhopFirstFrame) { Module.cloudhopFirstFrame(); }
        });
    }
    if (pass != WindowSession::Pass::Over && !failed) { return EM_TRUE; }
    if (failed) {
        r = session->result();
        r.code = 6;
    }
    delete session;
    EM_ASM(
        {
            if (Module.cloudhopEnded) { Module.cloudhopEnded($0, $1, $2, $3); }
        },
        r.code, static_cast<double>(r.frames), static_cast<double>(r.drawn), r.seconds);
    return EM_FALSE;
}

}  // namespace
#endif

WindowRunResult WindowRunner::play(const WindowRunOptions& o) {
    WindowRunResult result;
    std::unique_ptr<WindowSession> session = WindowSession::open(o, result);
#ifdef __EMSCRIPTEN__
    if (!session) {
        // Refused before the first frame (content, no canvas): the page still hears how it ended.
        EM_ASM(
            {
                if (Module.cloudhopEnded) { Module.cloudhopEnded($0, 0, 0, 0); }
            },
            result.code);
        return result;
    }
    // The browser turns the loop from its animation frames, and their time (the display's tick)
    // paces the game; this call returns at once and the session lives on until the run ends, when
    // browserFrame reports it to the page.
    emscripten_request_animation_frame_loop(browserFrame, session.release());
    return result;
#else
    if (!session) { return result; }
    for (;;) {
        const WindowSession::Pass pass = session->pass();
        if (pass == WindowSession::Pass::Over) { break; }
        // Asleep until the next frame is due, to the microsecond: a loop that woke early and polled
        // the window's events until then would spend a good share of a core doing nothing.
        if (pass == WindowSession::Pass::Idle) {
            const double wait = session->untilNextFrame();
            if (wait > 0) { std::this_thread::sleep_for(std::chrono::duration<double>(wait)); }
        }
    }
    return session->finish();
#endif
}

}  // namespace cloudhop
