#pragma once
// One windowed run from the first frame to its outputs, driven a pass at a time: the desktop calls
// `pass` in a loop and sleeps while no frame is due, the browser calls it from each animation frame.
// Both drive the same frames, so a run plays the same however its loop is turned.
#include <memory>

#include "engine/runner/WindowRunner.h"

namespace cloudhop {

class WindowSession {
public:
    enum class Pass {
        Ran,     ///< frames were stepped and the last one shown
        Idle,    ///< no frame was due yet
        Unseen,  ///< frames were stepped, none drawn: the page covers the game (the turn card, a hidden tab)
        Over,    ///< the run is over (window closed, frame count reached, content refused)
    };

    /// Opens the window and starts the scene; nullptr with `result.code` set when it cannot.
    static std::unique_ptr<WindowSession> open(const WindowRunOptions& options, WindowRunResult& result);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    Pass pass();
    /// The browser's time of the animation frame the next pass runs for (seconds, any origin). From
    /// then on the clock counts the time between these rather than between the moments the passes
    /// run: those lag the display's ticks by however long the page's other work held them, and a
    /// pass held up less than the ones before it would find no frame due and leave its tick undrawn.
    void setFrameTime(double seconds);
    /// Seconds until the next frame is due (what an idle desktop loop may sleep).
    double untilNextFrame() const;
    /// Writes the run's outputs (recording, state dump, hash) once; the result so far.
    WindowRunResult finish();
    const WindowRunResult& result() const;

private:
    struct State;
    explicit WindowSession(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace cloudhop
