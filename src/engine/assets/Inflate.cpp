/*
 * Runs zlib's inflate over one complete stream, passing the output through a fixed 16 KiB chunk
 * into a CappedBuffer that enforces the size limit. Failures inside the loop break out instead of
 * returning, so inflateEnd releases zlib's state on every path after a successful start.
 */
#include "engine/assets/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "engine/assets/CappedBuffer.h"

namespace cloudhop {

bool Inflate::decompress(Format format, const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                         std::string& problem) {
    z_stream zs{};
    // 15 is the largest window, 32 KiB; adding 16 makes zlib expect a gzip wrapper instead of a
    // zlib one.
    const int windowBits = format == Format::Gzip ? 15 + 16 : 15;
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        problem = "cannot start the decompressor";
        return false;
    }
    CappedBuffer sink(out, expected, size);
    uint8_t chunk[16384];
    size_t fed = 0;
    int rc = Z_OK;
    bool ok = true;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && fed < size) {
            // avail_in is narrower than size_t on 64-bit platforms, so very large input is fed in
            // pieces.
            const size_t n = std::min<size_t>(size - fed, std::numeric_limits<uInt>::max());
            zs.next_in = const_cast<Bytef*>(data + fed);
            zs.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - zs.avail_out;
        if (!sink.append(chunk, produced, problem)) {
            ok = false;
            break;
        }
        if (rc == Z_STREAM_END) { break; }
        // Z_BUF_ERROR means no progress was possible; with all input consumed, the stream ended
        // early.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed == size) {
            problem = "is truncated";
            ok = false;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            problem = std::string("is not a valid ") + (format == Format::Gzip ? "gzip" : "zlib") + " stream" +
                      (zs.msg ? std::string(" (") + zs.msg + ")" : std::string());
            ok = false;
            break;
        }
    }
    // Counts bytes zlib was given but did not use as well as bytes never fed.
    const size_t unread = zs.avail_in + (size - fed);
    inflateEnd(&zs);
    if (!ok) { return false; }
    if (unread != 0) {
        problem = "continues past the end of the compressed stream";
        return false;
    }
    return sink.finish(problem);
}

}  // namespace cloudhop
