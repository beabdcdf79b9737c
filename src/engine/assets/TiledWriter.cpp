/*
 * Builds the <data> element of a Tiled layer from raw gids. `data` writes the opening tag and
 * takes the body from `payload`, which formats CSV, XML or base64; the base64 form first packs the
 * gids into bytes and may compress them through zlib or zstd. Unknown encoding or compression
 * names, and failures in the libraries, end in exceptions.
 */
#include "engine/assets/TiledWriter.h"

#include <zlib.h>
#include <zstd.h>

#include <stdexcept>

#include "engine/assets/Base64.h"

namespace cloudhop {
namespace {

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer in place of its own.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // and no output loop is needed.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // Runs before the result is checked, so the stream's memory is released even when the next
    // line throws.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) { throw std::runtime_error("deflate failed"); }
    out.resize(zs.total_out);
    return out;
}

std::vector<uint8_t> zstdBytes(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(ZSTD_compressBound(in.size()));
    const size_t n = ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3);
    if (ZSTD_isError(n)) { throw std::runtime_error("ZSTD_compress failed"); }
    // The buffer was sized for the worst case; cut it to the bytes actually produced.
    out.resize(n);
    return out;
}

}  // namespace

std::string TiledWriter::compressedBase64(const std::vector<uint8_t>& bytes, std::string_view compression) {
    std::vector<uint8_t> packed;
    if (compression.empty()) {
        packed = bytes;
    } else if (compression == "zlib") {
        packed = deflateBytes(bytes, false);
    } else if (compression == "gzip") {
        packed = deflateBytes(bytes, true);
    } else if (compression == "zstd") {
        packed = zstdBytes(bytes);
    } else {
        throw std::invalid_argument("unknown compression " + std::string(compression));
    }
    return Base64::encode(packed.data(), packed.size());
}

std::string TiledWriter::payload(const std::vector<uint32_t>& gids, int width, std::string_view encoding,
                                 std::string_view compression) {
    std::string s;
    if (encoding == "csv") {
        s += '\n';
        for (size_t i = 0; i < gids.size(); ++i) {
            s += std::to_string(gids[i]);
            // The comma also follows the last gid of a row, before the line break. Gids 1 to 4 at
            // width 2 give "1,2," then "3,4".
            if (i + 1 < gids.size()) { s += ','; }
            if (width > 0 && (i + 1) % size_t(width) == 0) { s += '\n'; }
        }
        // Closes a partial last row. back() is valid even without gids, as the text starts with a
        // line break.
        if (s.back() != '\n') { s += '\n'; }
    } else if (encoding == "base64") {
        std::vector<uint8_t> bytes;
        bytes.reserve(gids.size() * 4);
        for (uint32_t g : gids) {
            // Packs each gid low byte first whatever the host's byte order: 0x80000001 becomes 01
            // 00 00 80.
            for (int k = 0; k < 4; ++k) { bytes.push_back(uint8_t(g >> (8 * k))); }
        }
        s = "\n   " + compressedBase64(bytes, compression) + "\n  ";
    } else if (encoding == "xml") {
        for (uint32_t g : gids) { s += g == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(g) + "\"/>"; }
    } else {
        throw std::invalid_argument("unknown encoding " + std::string(encoding));
    }
    return s;
}

std::string TiledWriter::data(const std::vector<uint32_t>& gids, int width, std::string_view encoding,
                              std::string_view compression) {
    std::string open = "<data";
    if (encoding != "xml") { open += " encoding=\"" + std::string(encoding) + "\""; }
    if (!compression.empty()) { open += " compression=\"" + std::string(compression) + "\""; }
    return open + ">" + payload(gids, width, encoding, compression) + "</data>";
}

}  // namespace cloudhop
