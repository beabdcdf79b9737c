/*
 * Converts a layer's text to 32-bit gids and accepts it only when exactly `count` of them come
 * out. The two parse methods map attribute text to enums, and decode uses those to choose the CSV
 * or the base64 route. CSV is read value by value straight into `out`; base64 becomes bytes, is
 * decompressed if need be, and is then assembled four bytes at a time. A failure returns false
 * with `problem` set, and `out` may then hold part of the values, so use it only after true.
 */
#include "engine/assets/TiledDataDecoder.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Base64.h"
#include "engine/assets/Inflate.h"
#include "engine/assets/ZstdDecoder.h"

namespace cloudhop {
namespace {

// A fixed set of characters, unlike std::isspace, which depends on the locale and is undefined for
// negative char values.
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

bool TiledDataDecoder::parseEncoding(std::string_view s, Encoding& out) {
    // An empty string stands for an absent attribute, which in Tiled's format means one element
    // per tile. For unknown text `out` is left untouched.
    if (s.empty()) {
        out = Encoding::Xml;
        return true;
    }
    if (s == "csv") {
        out = Encoding::Csv;
        return true;
    }
    if (s == "base64") {
        out = Encoding::Base64;
        return true;
    }
    return false;
}

bool TiledDataDecoder::parseCompression(std::string_view s, Compression& out) {
    if (s.empty()) {
        out = Compression::None;
        return true;
    }
    if (s == "zlib") {
        out = Compression::Zlib;
        return true;
    }
    if (s == "gzip") {
        out = Compression::Gzip;
        return true;
    }
    if (s == "zstd") {
        out = Compression::Zstd;
        return true;
    }
    return false;
}

bool TiledDataDecoder::decode(Encoding encoding, Compression compression, std::string_view text, size_t count,
                              std::vector<uint32_t>& out, std::string& problem) {
    switch (encoding) {
    case Encoding::Csv:
        if (compression != Compression::None) {
            problem = "CSV data cannot be compressed";
            return false;
        }
        return decodeCsv(text, count, out, problem);
    case Encoding::Base64:
        return decodeBase64(compression, text, count, out, problem);
    case Encoding::Xml:
        // Leaves the switch for the refusal below, since this class does not read tile elements.
        break;
    }
    problem = "XML tile data is read element by element";
    return false;
}

bool TiledDataDecoder::decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>& out,
                                 std::string& problem) {
    // From here on out.size() is the number of values read so far; the checks and messages below
    // depend on it.
    out.clear();
    // Never trust the text to be short: reserve for what is expected, grow only if it proves longer.
    out.reserve(std::min(count, text.size() / 2 + 1));
    const char* p = text.data();
    const char* end = text.data() + text.size();
    auto skipSpace = [&] {
        while (p < end && isSpace(*p)) { ++p; }
    };
    skipSpace();
    // Blank text is valid only when no gids are expected.
    if (p == end) {
        if (count == 0) { return true; }
        problem = "is empty, expected " + std::to_string(count) + " gids";
        return false;
    }
    while (true) {
        skipSpace();
        uint32_t v = 0;
        // from_chars accepts neither leading spaces nor a sign, hence the skipSpace before it, and
        // "-1" is refused. The full unsigned range is needed because flip bits sit at the top:
        // 2147483649 is gid 1 with the highest bit set. 4294967296 is out of range and fails.
        auto [q, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || q == p) {
            const char* stop = p;
            // Quotes the offending text up to a comma or space, and at most 20 characters, to keep
            // the message short.
            while (stop < end && *stop != ',' && !isSpace(*stop) && stop - p < 20) { ++stop; }
            problem = "value " + std::to_string(out.size() + 1) + " is not a gid: '" + std::string(p, stop) + "'";
            return false;
        }
        // Tested before the push, so `out` never grows past `count` however long the text is.
        if (out.size() == count) {
            problem = "holds more than the expected " + std::to_string(count) + " gids";
            return false;
        }
        out.push_back(v);
        p = q;
        skipSpace();
        if (p == end) { break; }
        if (*p != ',') {
            // The value was already pushed, so size() is its 1-based number: "1 2" reports value 1
            // followed by '2'.
            problem =
                "value " + std::to_string(out.size()) + " is followed by '" + std::string(1, *p) + "', not a comma";
            return false;
        }
        ++p;
        skipSpace();
        if (p == end) { break; }  // a trailing comma is harmless
    }
    // Only too few values can get here, as a surplus was refused inside the loop.
    if (out.size() != count) {
        problem = "holds " + std::to_string(out.size()) + " gids, expected " + std::to_string(count);
        return false;
    }
    return true;
}

bool TiledDataDecoder::decodeBase64(Compression compression, std::string_view text, size_t count,
                                    std::vector<uint32_t>& out, std::string& problem) {
    // Keeps count * 4 from wrapping round to a small number that short data could match.
    if (count > SIZE_MAX / 4) {
        problem = "is too large";
        return false;
    }
    const size_t expected = count * 4;
    if (compression == Compression::None) {
        // Uncompressed data has a size that can be told from the text, so a mismatch is reported
        // before decoding: 3 gids need 12 bytes. A negative size is passed over here, and decode
        // gets to judge the text.
        const int64_t size = Base64::decodedSize(text);
        if (size >= 0 && uint64_t(size) != expected) {
            problem = "holds " + std::to_string(size) + " bytes, expected " + std::to_string(expected) + " (" +
                      std::to_string(count) + " gids)";
            return false;
        }
    }
    std::vector<uint8_t> raw;
    if (!Base64::decode(text, raw, problem)) { return false; }
    std::vector<uint8_t> inflated;
    // Points at whichever buffer holds the final bytes, which spares plain data a copy.
    const std::vector<uint8_t>* bytes = &raw;
    bool ok = true;
    switch (compression) {
    case Compression::None:
        break;
    case Compression::Zlib:
        // `expected` goes along as the limit on the output, so a small input cannot unpack to an
        // arbitrary size.
        ok = Inflate::decompress(Inflate::Format::Zlib, raw.data(), raw.size(), expected, inflated, problem);
        bytes = &inflated;
        break;
    case Compression::Gzip:
        ok = Inflate::decompress(Inflate::Format::Gzip, raw.data(), raw.size(), expected, inflated, problem);
        bytes = &inflated;
        break;
    case Compression::Zstd:
        ok = ZstdDecoder::decompress(raw.data(), raw.size(), expected, inflated, problem);
        bytes = &inflated;
        break;
    }
    if (!ok) { return false; }
    // Catches output that came out short. The assembly loop below depends on this check, as it
    // reads exactly four bytes per gid.
    if (bytes->size() != expected) {
        problem = "holds " + std::to_string(bytes->size()) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    out.resize(count);
    const uint8_t* b = bytes->data();
    for (size_t i = 0; i < count; ++i, b += 4) {
        // Shifts give the same result on any host byte order and need no alignment: bytes 01 00 00
        // 80 become 0x80000001. The casts matter, because a plain byte promotes to int and a top
        // byte of 128 or more would not fit after the shift by 24.
        out[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}

}  // namespace cloudhop
