/*
 * Has the backend prepare a texture when it is first asked for, and remembers failures by address,
 * so that a failed one is neither retried nor logged again until `forgetFailures`.
 */
#include "engine/render/TextureGate.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace cloudhop {

bool TextureGate::ready(RenderBackend& backend, const Texture* t) {
    if (!t) { return false; }
    if (t->backendHandle) { return true; }
    if (!failed_.empty() && failed_.count(t)) { return false; }
    if (backend.prepareTexture(*t)) { return true; }
    failed_.insert(t);
    logLine("render: cannot load texture '" + t->name() + "' (" + t->path + "); its sprites are not drawn");
    return false;
}

}  // namespace cloudhop
