#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace cloudhop {

namespace {

// Share of full scale each channel is mixed at; the limiter gives the rest back.
constexpr float kHeadroom = 0.5f;

int mixVolume(float v) {
    if (!(v > 0)) { return 0; }
    if (v >= 1) { return MIX_MAX_VOLUME; }
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

#if defined(__linux__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA prints its own lines to stderr for every device it probes
// before SDL gives up; our single line below says what matters. SDL loads ALSA at run time, so the
// handler goes in the same way; the library stays loaded for the process's life.
void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) { return; }
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (setHandler) { setHandler(&ignoreAlsaMessage); }
}
#else
void quietAlsa() {}
#endif

}  // namespace

SdlAudioBackend::SdlAudioBackend() : channels_(kChannels) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    audioInit_ = true;
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a missing OGG decoder shows when a clip fails to load
    mixInit_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logLine(std::string("audio: no sound device (") + Mix_GetError() + "); the game plays silently");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS) {
        Limiter::Settings settings;
        settings.inputGain = 1.0f / kHeadroom;
        limiter_ = std::make_unique<Limiter>(rate, channels, settings);
        outChannels_ = channels;
        Mix_MasterVolume(static_cast<int>(std::lround(MIX_MAX_VOLUME * kHeadroom)));
        streamHeadroom_ = kHeadroom;
        Mix_SetPostMix(&SdlAudioBackend::postMix, this);
    }
}

void SdlAudioBackend::postMix(void* self, uint8_t* stream, int len) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(backend->outChannels_);
    backend->limiter_->process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / frameBytes);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (const Loaded& l : chunks_) {
        Mix_FreeChunk(l.chunk);
        l.clip->backendHandle = nullptr;
    }
    for (const Opened& o : streams_) {
        Mix_FreeMusic(o.music);
        o.clip->backendHandle = nullptr;
    }
    if (open_) { Mix_CloseAudio(); }
    if (mixInit_) { Mix_Quit(); }
    if (audioInit_) { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
}

bool SdlAudioBackend::failedBefore(const AudioClip& clip) const {
    return std::find(failed_.begin(), failed_.end(), &clip) != failed_.end();
}

void SdlAudioBackend::reportFailure(const AudioClip& clip, const std::string& what) {
    failed_.push_back(&clip);
    logLine("audio: cannot " + what + " '" + clip.name() + "' (" + clip.path + "): " + Mix_GetError());
}

Mix_Chunk* SdlAudioBackend::chunkFor(const AudioClip& clip) {
    if (clip.backendHandle) { return static_cast<Mix_Chunk*>(clip.backendHandle); }
    if (failedBefore(clip)) { return nullptr; }
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk) {
        reportFailure(clip, "load sound");
        return nullptr;
    }
    chunks_.push_back({&clip, chunk});
    clip.backendHandle = chunk;
    return chunk;
}

Mix_Music* SdlAudioBackend::musicFor(const AudioClip& clip) {
    if (clip.backendHandle) { return static_cast<Mix_Music*>(clip.backendHandle); }
    if (failedBefore(clip)) { return nullptr; }
    // Opens the file and reads its headers; the samples are decoded while it plays.
    Mix_Music* music = Mix_LoadMUS(clip.path.c_str());
    if (!music) {
        reportFailure(clip, "open music");
        return nullptr;
    }
    streams_.push_back({&clip, music});
    clip.backendHandle = music;
    return music;
}

bool SdlAudioBackend::prepare(const AudioClip& clip) {
    if (!open_) { return false; }
    return clip.streamed ? musicFor(clip) != nullptr : chunkFor(clip) != nullptr;
}

int SdlAudioBackend::freeChannel() {
    for (int i = 0; i < kChannels; ++i) {
        if (!Mix_Playing(i)) { return i; }
    }
    // Every channel is busy: the oldest effect gives way (music and other loops keep going).
    int oldest = -1;
    for (int i = 0; i < kChannels; ++i) {
        const ChannelUse& u = channels_[static_cast<size_t>(i)];
        if (!u.loop && (oldest < 0 || u.started < channels_[static_cast<size_t>(oldest)].started)) { oldest = i; }
    }
    if (oldest >= 0) { Mix_HaltChannel(oldest); }
    return oldest;
}

int SdlAudioBackend::playStream(const AudioClip& clip, float volume, bool loop) {
    Mix_Music* music = musicFor(clip);
    if (!music) { return -1; }
    // The mixer's master volume reaches the effects' channels only: the stream takes the same
    // headroom itself, so music and effects keep the balance they had on shared channels.
    setVolume(kStreamChannel, volume);
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logLine("audio: cannot play music '" + clip.name() + "': " + Mix_GetError());
        return -1;
    }
    if (paused_) { Mix_PauseMusic(); }
    return kStreamChannel;
}

int SdlAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) { return -1; }
    if (clip.streamed) { return playStream(clip, volume, loop); }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) { return -1; }
    const int ch = freeChannel();
    if (ch < 0) { return -1; }
    // The volume goes on before the sound starts, so nothing plays at the last sound's level.
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) { return -1; }
    if (paused_) { Mix_Pause(ch); }
    channels_[static_cast<size_t>(ch)] = {++plays_, loop};
    return ch;
}

void SdlAudioBackend::stop(int channel) {
    if (!open_) { return; }
    if (channel == kStreamChannel) {
        Mix_HaltMusic();
    } else if (channel >= 0 && channel < kChannels) {
        Mix_HaltChannel(channel);
    }
}

bool SdlAudioBackend::isPlaying(int channel) const {
    // A paused sound still counts: it goes on when the window comes back.
    if (!open_) { return false; }
    if (channel == kStreamChannel) { return Mix_PlayingMusic() != 0; }
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::setVolume(int channel, float volume) {
    if (!open_) { return; }
    if (channel == kStreamChannel) {
        streamVolume_ = mixVolume(volume);
        Mix_VolumeMusic(static_cast<int>(std::lround(static_cast<float>(streamVolume_) * streamHeadroom_)));
    } else if (channel >= 0 && channel < kChannels) {
        Mix_Volume(channel, mixVolume(volume));
    }
}

int SdlAudioBackend::mixerVolume(int channel) const {
    if (!open_) { return 0; }
    if (channel == kStreamChannel) { return streamVolume_; }
    if (channel < 0 || channel >= kChannels) { return 0; }
    return Mix_Volume(channel, -1);
}

void SdlAudioBackend::pauseAll(bool paused) {
    paused_ = paused;
    if (!open_) { return; }
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace cloudhop
