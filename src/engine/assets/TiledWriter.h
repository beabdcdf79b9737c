#pragma once
// Writes tile layer data the way Tiled does, in every encoding and compression the loader reads. Tests,
// benchmarks and fuzz seeds use it to build maps in memory without touching zlib or zstd themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cloudhop {

class TiledWriter {
public:
    /// The `<data>` element for `gids` (flip bits included). `encoding` is "xml", "csv" or "base64";
    /// `compression` is "", "zlib", "gzip" or "zstd" (base64 only). CSV rows are `width` gids long.
    /// The gids are written as given, so a wrong count makes deliberately bad data.
    static std::string data(const std::vector<uint32_t>& gids, int width, std::string_view encoding,
                            std::string_view compression = {});
    /// Only the payload: the text inside `<data>` or `<chunk>`.
    static std::string payload(const std::vector<uint32_t>& gids, int width, std::string_view encoding,
                               std::string_view compression = {});
    /// Compresses raw bytes as zlib, gzip or zstd, then base64-encodes them.
    static std::string compressedBase64(const std::vector<uint8_t>& bytes, std::string_view compression);
};

}  // namespace cloudhop
