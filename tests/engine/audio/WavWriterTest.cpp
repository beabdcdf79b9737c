/*
 * Encodes 16-bit sounds to WAV bytes and decodes them again, comparing header fields and samples,
 * then passes in data that must be refused with an empty result or false.
 */
#include <gtest/gtest.h>

#include "engine/audio/WavWriter.h"

using namespace cloudhop;

TEST(WavWriter, StereoRoundTripKeepsFormatAndSamples) {
    WavWriter::Sound s;
    s.channels = 2;
    s.sampleRate = 22050;
    // Both ends of the 16-bit range are included, so a lost sign or swapped bytes would show.
    s.samples = {0, 1, -1, 32767, -32768, 1234};
    std::string err;
    std::vector<uint8_t> bytes = WavWriter::encode(s, err);
    // A 44-byte header, then three stereo frames: 6 samples of 2 bytes.
    ASSERT_EQ(bytes.size(), 44u + 12u) << err;
    // Byte rate and block align as players read them.
    EXPECT_EQ(bytes[28] | (bytes[29] << 8) | (bytes[30] << 16), 22050 * 4);
    EXPECT_EQ(bytes[32], 4);
    WavWriter::Sound back;
    ASSERT_TRUE(WavWriter::decode(bytes, back, err)) << err;
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.samples, s.samples);
    EXPECT_DOUBLE_EQ(back.seconds(), 3.0 / 22050);
}

TEST(WavWriter, RefusesWhatItCannotWrite) {
    std::string err;
    WavWriter::Sound s;
    s.channels = 3;
    s.samples = {1, 2, 3};
    EXPECT_TRUE(WavWriter::encode(s, err).empty());
    s.channels = 2;
    s.samples = {1, 2, 3};  // half a frame over
    EXPECT_TRUE(WavWriter::encode(s, err).empty());
    EXPECT_NE(err.find("whole frames"), std::string::npos);
    WavWriter::Sound out;
    EXPECT_FALSE(WavWriter::decode({'R', 'I', 'F', 'F'}, out, err));
}
