#pragma once
// Included first by every header under an engine `internal/` folder. Those headers expose the
// libraries the engine wraps (Box2D, pugixml, ...); game code talks to the engine's public headers
// only, so reaching one of these from outside the engine library is a compile error.
#ifndef CLOUDHOP_ENGINE_INTERNAL
#error "engine-internal header: include it only from src/engine (use the folder's public headers)"
#endif
