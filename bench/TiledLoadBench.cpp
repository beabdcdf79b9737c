// Loading a long level: a 2000 x 50 tile map, as Tiled would save it, decoded from memory.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TiledLoader.h"
#include "engine/assets/TiledWriter.h"

namespace {

// Builds one synthetic map as TMX text, then times how long the loader takes to turn that text
// back into a map. The three benchmarks at the end share the same cells and objects and differ
// only in how the layer data is encoded, so their cell rates can be compared directly.
constexpr int kWidth = 2000;
constexpr int kHeight = 50;

std::string longLevel(const char* encoding, const char* compression) {
    // Ground at the bottom, floating platforms and some flipped tiles: realistic runs for the compressor.
    std::vector<uint32_t> ground(size_t(kWidth) * kHeight, 0), decor(size_t(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t g = 0;
            // The bottom four rows, 46 to 49, are solid ground with ids 1 to 4; x = 0, y = 46
            // gives 1 + 46 % 4 = 3.
            if (y >= kHeight - 4) {
                g = 1 + uint32_t((x + y) % 4);
            } else if (y % 9 == 0 && (x / 7) % 3 == 0) {
                // Platforms are 7 tiles wide with gaps of 14: columns 0 to 6, then 21 to 27, on
                // every ninth row.
                g = 5 + uint32_t(x % 3);
            }
            // The top bit is Tiled's horizontal flip flag. Empty cells are skipped because 0 must
            // stay exactly 0 to mean no tile.
            if (g && x % 11 == 0) { g |= 0x80000000u; }
            ground[size_t(y) * kWidth + size_t(x)] = g;
            if (y == kHeight - 5 && x % 5 == 0) { decor[size_t(y) * kWidth + size_t(x)] = 9 + uint32_t(x % 2); }
        }
    }
    std::string objects;
    // Coins stand 160 pixels apart, so the last lands at x = 32000, the map's right edge (2000
    // tiles of 16 pixels).
    for (int i = 1; i <= 200; ++i) {
        objects += "<object id=\"" + std::to_string(i) + "\" name=\"Coin\" type=\"Coin\" x=\"" +
                   std::to_string(i * 160) +
                   "\" y=\"600\" width=\"16\" height=\"16\"><properties><property name=\"coinToAdd\" type=\"int\" "
                   "value=\"1\"/></properties></object>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
           "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">"
           "<tileset firstgid=\"1\" name=\"terrain\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"16\" columns=\"4\">"
           "<image source=\"terrain.png\" width=\"64\" height=\"64\"/>"
           "<tile id=\"0\"><properties><property name=\"solid\" type=\"bool\" value=\"true\"/></properties>"
           "<objectgroup><object id=\"1\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/></objectgroup></tile></tileset>"
           "<layer id=\"1\" name=\"Ground\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\">" +
           cloudhop::TiledWriter::data(ground, kWidth, encoding, compression) + "</layer>" +
           "<layer id=\"2\" name=\"Decor\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
           std::to_string(kHeight) + "\">" + cloudhop::TiledWriter::data(decor, kWidth, encoding, compression) +
           "</layer>" + "<objectgroup id=\"3\" name=\"Things\">" + objects + "</objectgroup></map>";
}

void loadLongLevel(benchmark::State& state, const char* encoding, const char* compression) {
    // Built before the loop, so generating and encoding the text is not timed.
    const std::string text = longLevel(encoding, compression);
    // The tileset is embedded and no object uses a template, so the map names no other map file to
    // read.
    const cloudhop::TiledFileReader none = [](const std::string&) { return std::optional<std::string>(); };
    for (auto _ : state) {
        cloudhop::TiledMap map = cloudhop::TiledLoader::loadMapFromString(text, "bench/long.tmx", none);
        benchmark::DoNotOptimize(map.layers.data());
    }
    // Two layers of 2000 x 50 make 200,000 cells per load, reported per second.
    state.counters["cells"] =
        benchmark::Counter(double(2 * kWidth * kHeight) * double(state.iterations()), benchmark::Counter::kIsRate);
    // Counts encoded text, so bytes per second shifts with the encoding even at equal load times.
    state.SetBytesProcessed(int64_t(text.size()) * int64_t(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(loadLongLevel, base64_zlib, "base64", "zlib")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadLongLevel, csv, "csv", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadLongLevel, base64_zstd, "base64", "zstd")->Unit(benchmark::kMillisecond);
