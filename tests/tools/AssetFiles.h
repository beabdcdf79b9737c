/*
 * Resolves paths against the source tree and decodes PNG, WAV, Ogg Vorbis and JSON files into
 * memory. A file that cannot be read or decoded is recorded as a test failure with its path, but
 * the loader still returns a value, so callers carry on.
 */
#pragma once
// Reads checked-in assets for the tool tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/OutputSet.h"
#include "engine/assets/ImageWriter.h"
#include "engine/audio/WavWriter.h"
#include "engine/authoring/OggVorbis.h"
#include "engine/core/Value.h"

namespace cloudhop::testing_assets {

inline std::string repo(const std::string& rel) { return std::string(CLOUDHOP_SOURCE_DIR) + "/" + rel; }

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Pixels are four bytes each, row by row from the top, with alpha last. There is no range
    // check: x must be below w and y below h.
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
};

inline Image loadPng(const std::string& rel) {
    Image img;
    std::vector<uint8_t> bytes;
    // EXPECT is used because the fatal ASSERT macros need a function returning void.
    EXPECT_TRUE(readFileBytes(repo(rel), bytes)) << rel;
    std::string err;
    EXPECT_TRUE(ImageWriter::decodePng(bytes, img.w, img.h, img.px, err)) << rel << ": " << err;
    return img;
}

inline WavWriter::Sound loadWav(const std::string& rel) {
    WavWriter::Sound s;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readFileBytes(repo(rel), bytes)) << rel;
    std::string err;
    EXPECT_TRUE(WavWriter::decode(bytes, s, err)) << rel << ": " << err;
    return s;
}

inline WavWriter::Sound loadOgg(const std::string& rel) {
    WavWriter::Sound s;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readFileBytes(repo(rel), bytes)) << rel;
    std::string err;
    EXPECT_TRUE(OggVorbis::decode(bytes, s, err)) << rel << ": " << err;
    return s;
}

inline Value loadJson(const std::string& rel) {
    std::string text, err;
    EXPECT_TRUE(readFileText(repo(rel), text)) << rel;
    Value v;
    EXPECT_TRUE(json::parse(text, v, err)) << rel << ": " << err;
    return v;
}

}  // namespace cloudhop::testing_assets
