/*
 * Compresses 16-bit samples to an Ogg Vorbis file held in memory, and decodes such a file back
 * through vorbisfile. When encoding, samples become blocks, blocks become packets and packets
 * become pages: encode feeds the analyser in chunks, drain moves on whatever is finished, and
 * append collects the pages. When decoding, vorbisfile reads the byte vector through callbacks
 * that imitate a seekable file.
 */
#include "engine/authoring/OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace cloudhop {

namespace {

// The encoder's state, released in the reverse order of its set-up whatever way encode leaves.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // True once both `dsp` and `block` are set up, as `streaming` is for `stream`. encode can
    // return before either step, and the destructor then clears just the info and the comment.
    bool analysing = false;
    bool streaming = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streaming) { ogg_stream_clear(&stream); }
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page only points into libogg's own storage, which the next call on the stream may reuse, so
// its bytes are copied at once.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet into the stream and every full page into `out`.
void drain(Encoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // No packet is asked for here, because the block goes through the bitrate manager, which
        // hands out the finished packets below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            // A page comes out only when enough data has gathered; the rest stays in the stream
            // until a later packet or the final flush.
            while (ogg_stream_pageout(&e.stream, &page) > 0) { append(out, page); }
        }
    }
}

// A read position over bytes it does not own. `at` stays within 0..size, which keeps the
// subtraction in readMemory from wrapping.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Follows fread: near the end it copies what is left and returns the number of whole items, so 10
// bytes left give 10 for items of size 1, then 0.
size_t readMemory(void* dst, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t want = size * count;
    const size_t n = std::min(want, f->bytes->size() - f->at);
    std::memcpy(dst, f->bytes->data() + f->at, n);
    f->at += n;
    return size ? n / size : 0;
}

// Follows fseek, with SEEK_SET leaving the offset as it is. In 100 bytes, SEEK_END with -10 lands
// on 90. The end itself is a valid target; a target outside the data returns -1 and leaves the
// position alone.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(f->bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) { to += static_cast<ogg_int64_t>(f->at); }
    if (whence == SEEK_END) { to += size; }
    if (to < 0 || to > size) { return -1; }
    f->at = static_cast<size_t>(to);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

}  // namespace

std::vector<uint8_t> OggVorbis::encode(const WavWriter::Sound& sound, const Settings& settings, std::string& error) {
    const int channels = sound.channels;
    if (channels != 1 && channels != 2) {
        error = "expected 1 or 2 channels, not " + std::to_string(channels);
        return {};
    }
    if (sound.samples.empty() || sound.samples.size() % static_cast<size_t>(channels) != 0) {
        error = "expected a whole number of sample frames, and at least one";
        return {};
    }
    if (sound.sampleRate <= 0) {
        error = "expected a positive sample rate, not " + std::to_string(sound.sampleRate);
        return {};
    }
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sound.sampleRate, settings.quality) != 0) {
        error = "libvorbis has no mode for " + std::to_string(channels) + " channels at " +
                std::to_string(sound.sampleRate) + " Hz, quality " + std::to_string(settings.quality);
        return {};
    }
    if (!settings.title.empty()) { vorbis_comment_add_tag(&e.comment, "TITLE", settings.title.c_str()); }
    // The order matters: the analyser is built on the info chosen above, and the block on the
    // analyser.
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.analysing = true;
    ogg_stream_init(&e.stream, static_cast<int>(settings.serial));
    e.streaming = true;

    std::vector<uint8_t> out;
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    // A Vorbis stream must begin with these three packets in this order, as a decoder cannot read
    // any sound without them.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers get pages of their own, so the sound starts on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) > 0) { append(out, page); }

    constexpr size_t kChunk = 4096;
    const size_t frames = sound.samples.size() / static_cast<size_t>(channels);
    // Draining after each chunk keeps little waiting inside libvorbis. 10000 frames go in as 4096,
    // 4096 and 1808.
    for (size_t at = 0; at < frames; at += kChunk) {
        const size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Splits interleaved samples into one array per channel: the right sample of
                // stereo frame 5 is samples[11]. Dividing by 32768 maps -32768 to -1.0 and 32767
                // to just under 1.0.
                buffer[c][i] =
                    sound.samples[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain(e, out);
    }
    // A count of zero marks the end of the sound, so the analyser releases its last blocks;
    // without it the tail would be missing.
    vorbis_analysis_wrote(&e.dsp, 0);
    drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) > 0) { append(out, page); }
    return out;
}

bool OggVorbis::decode(const std::vector<uint8_t>& bytes, WavWriter::Sound& out, std::string& error) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // There is no close callback, since the bytes belong to the caller.
    const ov_callbacks callbacks{&readMemory, &seekMemory, nullptr, &tellMemory};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.sampleRate = static_cast<int>(info->rate);
    out.samples.clear();
    char buffer[8192];
    int section = 0;
    bool ok = true;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples. The result counts bytes, not samples:
        // 4096 bytes are 2048 samples over all channels.
        const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) { break; }
        // Leaves the loop instead of returning, so ov_clear still runs; `out` keeps what was
        // decoded before the damage.
        if (n < 0) {
            error = "the stream is damaged";
            ok = false;
            break;
        }
        const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
        const size_t old = out.samples.size();
        out.samples.resize(old + count);
        std::memcpy(out.samples.data() + old, buffer, count * sizeof(int16_t));
    }
    ov_clear(&vf);
    return ok;
}

}  // namespace cloudhop
