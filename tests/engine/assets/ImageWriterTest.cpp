/*
 * Round-trips a generated picture through the PNG encoder and decoder, then checks that bad sizes
 * and damaged files come back as an empty result or false.
 */
#include <gtest/gtest.h>

#include "engine/assets/ImageWriter.h"

using namespace cloudhop;

TEST(ImageWriter, RoundTripsEveryPixelAndIsDeterministic) {
    const int w = 37, h = 19;  // odd sizes catch stride mistakes
    std::vector<uint8_t> rgba(w * h * 4);
    // Unsigned overflow wraps, so the bytes repeat on every run; the shift skips the generator's
    // weak low bits.
    uint32_t s = 12345;
    for (auto& b : rgba) {
        s = s * 1103515245u + 12345u;
        b = static_cast<uint8_t>(s >> 16);
    }
    // A smooth stretch too, where the predicting filters win.
    for (int i = 0; i < w * 4 * 5; ++i) { rgba[i] = static_cast<uint8_t>(i / 4); }
    std::string err;
    std::vector<uint8_t> png = ImageWriter::encodePng(w, h, rgba, err);
    ASSERT_FALSE(png.empty()) << err;
    EXPECT_EQ(png, ImageWriter::encodePng(w, h, rgba, err));
    int dw = 0, dh = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ImageWriter::decodePng(png, dw, dh, back, err)) << err;
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(back, rgba);
}

TEST(ImageWriter, RefusesBadInput) {
    std::string err;
    // 4x4 pixels of RGBA need 64 bytes, not 10.
    EXPECT_TRUE(ImageWriter::encodePng(4, 4, std::vector<uint8_t>(10), err).empty());
    EXPECT_NE(err.find("4x4"), std::string::npos);
    EXPECT_TRUE(ImageWriter::encodePng(0, 4, {}, err).empty());

    int w = 0, h = 0;
    std::vector<uint8_t> px;
    EXPECT_FALSE(ImageWriter::decodePng({1, 2, 3}, w, h, px, err));
    std::vector<uint8_t> png = ImageWriter::encodePng(2, 2, std::vector<uint8_t>(16, 7), err);
    // The IEND chunk takes 12 bytes and the checksum before it 4, so 20 reaches the data.
    png.resize(png.size() - 20);  // cut into the image data
    EXPECT_FALSE(ImageWriter::decodePng(png, w, h, px, err));
    EXPECT_FALSE(err.empty());
}
