#pragma once

namespace cloudhop {

/// Registers every component type the engine itself defines. Content names types as text, so
/// nothing else would pull their registrations into a statically linked program.
void registerEngineComponents();

}  // namespace cloudhop
