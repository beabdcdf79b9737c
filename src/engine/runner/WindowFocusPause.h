#pragma once
// What the game does while its window is away (another window has the focus, the phone went to its
// home screen, or the page covers the game with its "Turn your phone" card): held keys and fingers
// let go, the sound pauses and goes quiet, and in play the game itself pauses (time scale 0). It
// stays away while any of those holds; coming back gives back exactly what was taken, unless the
// game set another time scale meanwhile, which then stands.
namespace cloudhop {

class AudioSystem;
class Input;
class World;

class WindowFocusPause {
public:
    /// `pauseGame` false keeps the game running (scripted runs, which must match their replay).
    WindowFocusPause(World& world, AudioSystem& audio, Input& input, bool pauseGame)
        : world_(world), audio_(audio), input_(input), pauseGame_(pauseGame) {}

    void lost();
    void gained();
    /// The page hides the game behind a card of its own (a phone held upright) or shows it again.
    void covered(bool on);
    bool away() const { return away_; }
    bool isCovered() const { return covered_; }

private:
    void follow();
    void leave();
    void comeBack();

    World& world_;
    AudioSystem& audio_;
    Input& input_;
    bool pauseGame_;
    bool focusLost_ = false;
    bool covered_ = false;
    bool away_ = false;
    bool wasMuted_ = false;
    float savedScale_ = 1;
};

}  // namespace cloudhop
