#pragma once
// What the game does while its window is away (another window has the focus, the phone went to its
// home screen): held keys and fingers let go, the sound pauses and goes quiet, and in play the game
// itself pauses (time scale 0). Coming back gives back exactly what was taken, unless the game set
// another time scale meanwhile, which then stands.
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
    bool away() const { return away_; }

private:
    World& world_;
    AudioSystem& audio_;
    Input& input_;
    bool pauseGame_;
    bool away_ = false;
    bool wasMuted_ = false;
    float savedScale_ = 1;
};

}  // namespace cloudhop
