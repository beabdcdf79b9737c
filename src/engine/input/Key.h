#pragma once
// Keyboard keys by their SDL names ("Left", "Space", "A", "Escape", "F11" ...).
#include <cstdint>
#include <string_view>

namespace cloudhop {

enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// SDL key name → Key (case-insensitive); Key::None when unknown.
Key keyFromName(std::string_view name);
/// The SDL name of a key ("Left", "Space", "A"...).
std::string_view keyName(Key k);

}  // namespace cloudhop
