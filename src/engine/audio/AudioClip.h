#pragma once
#include <string>

#include "engine/core/Asset.h"

namespace cloudhop {

/// A sound loaded from WAV/OGG; the backend keeps its decoded data behind `backendHandle`.
class AudioClip : public Asset {
public:
    using Asset::Asset;
    std::string path;
    float lengthSeconds = 0;
    mutable void* backendHandle = nullptr;
};

}  // namespace cloudhop
