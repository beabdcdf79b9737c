#pragma once
// Turns game-controller buttons and stick positions into the game's actions. Every controller keeps
// its own state; an action is held while any controller holds it, so two pads (or a pad whose
// stick and d-pad both point left) never fight over it.
//
// The stick needs a push past a dead zone to count and has to come most of the way back before it
// lets go (hysteresis), so a thumb resting near the threshold does not flicker the action.
//
// Buttons: A → Jump (letting go cuts the jump short), X → Punch, B → Shoot, Start → Pause;
// left stick or d-pad left/right → MoveLeft/MoveRight, down → Down, up → Up (which play does not
// read: it moves the menus' focus).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cloudhop {

class SdlGamepadMapper {
public:
    enum Action { MoveLeft, MoveRight, Down, Jump, Punch, Shoot, Pause, Up, kActionCount };
    static constexpr std::array<std::string_view, kActionCount> kActionNames = {
        "MoveLeft", "MoveRight", "Down", "Jump", "Punch", "Shoot", "Pause", "Up"};

    /// Stick thresholds, as fractions of full travel.
    static constexpr float kPressX = 0.5f, kReleaseX = 0.35f;
    static constexpr float kPressDown = 0.6f, kReleaseDown = 0.4f;

    enum class Button { A, B, X, Y, Start, Back, DpadLeft, DpadRight, DpadUp, DpadDown, Other };
    enum class Axis { LeftX, LeftY, Other };

    struct Change {
        Action action;
        bool down;
    };

    void addPad(int32_t id);
    /// A pad went away: whatever only it held is let go.
    void removePad(int32_t id);
    void button(int32_t id, Button b, bool down);
    /// `value` -1..1 (y grows downwards, as SDL reports it).
    void axis(int32_t id, Axis a, float value);

    bool held(Action a) const { return emitted_[a]; }
    size_t padCount() const { return pads_.size(); }
    /// The action edges since the last call, in the order they happened.
    std::vector<Change>& changes() { return changes_; }

private:
    struct Pad {
        int32_t id = 0;
        std::array<bool, kActionCount> buttons{};  // from buttons and the d-pad
        std::array<bool, kActionCount> stick{};    // from the left stick
    };
    Pad* find(int32_t id);
    void refresh();

    std::vector<Pad> pads_;
    std::array<bool, kActionCount> emitted_{};
    std::vector<Change> changes_;
};

}  // namespace cloudhop
