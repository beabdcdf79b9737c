#pragma once
#include <string>

#include "engine/core/Asset.h"

namespace cloudhop {

/// A sound from a WAV or Ogg Vorbis file. An effect is decoded whole on first use; a streamed clip
/// (the music) is read from its file while it plays. The backend keeps what it made behind
/// `backendHandle`.
class AudioClip : public Asset {
public:
    using Asset::Asset;
    std::string path;
    float lengthSeconds = 0;
    bool streamed = false;
    mutable void* backendHandle = nullptr;
};

}  // namespace cloudhop
