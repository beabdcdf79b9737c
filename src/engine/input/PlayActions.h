#pragma once
// The actions play reads (the keyboard, game controllers and the on-screen buttons all feed them),
// and the keys each is bound to until the settings say otherwise.
#include <array>
#include <string_view>

#include "engine/input/Key.h"

namespace cloudhop {

struct PlayActions {
    static constexpr std::string_view MoveLeft = "MoveLeft";
    static constexpr std::string_view MoveRight = "MoveRight";
    static constexpr std::string_view Down = "Down";
    static constexpr std::string_view Jump = "Jump";
    static constexpr std::string_view Punch = "Punch";
    static constexpr std::string_view Shoot = "Shoot";
    static constexpr std::string_view Pause = "Pause";

    struct Binding {
        std::string_view action;
        std::array<Key, 2> keys;  ///< Key::None for an unused slot
    };
    static constexpr std::array<Binding, 7> kBuiltIn = {{
        {MoveLeft, {Key::A, Key::Left}},
        {MoveRight, {Key::D, Key::Right}},
        {Down, {Key::S, Key::Down}},
        {Jump, {Key::Space, Key::Up}},
        {Punch, {Key::X, Key::None}},
        {Shoot, {Key::F, Key::None}},
        {Pause, {Key::Escape, Key::None}},
    }};
};

}  // namespace cloudhop
