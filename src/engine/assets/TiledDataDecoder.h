#pragma once
// Turns the text of a tile layer's <data> (or one <chunk>) into raw gids, flip bits included: CSV, or
// base64 of little-endian 32-bit gids, plain or compressed with zlib, gzip or zstd. The count must come
// out exact; compressed data is never allowed to decompress past it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloudhop {

class TiledDataDecoder {
public:
    enum class Encoding { Xml, Csv, Base64 };
    enum class Compression { None, Zlib, Gzip, Zstd };

    /// Reads Tiled's `encoding` and `compression` attributes; false when unknown.
    static bool parseEncoding(std::string_view s, Encoding& out);
    static bool parseCompression(std::string_view s, Compression& out);

    /// Decodes exactly `count` gids from CSV or base64 text. On failure returns false and describes the
    /// problem in `problem`.
    static bool decode(Encoding encoding, Compression compression, std::string_view text, size_t count,
                       std::vector<uint32_t>& out, std::string& problem);

private:
    static bool decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>& out, std::string& problem);
    static bool decodeBase64(Compression compression, std::string_view text, size_t count, std::vector<uint32_t>& out,
                             std::string& problem);
};

}  // namespace cloudhop
