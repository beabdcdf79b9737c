/*
 * Writes and reads a narrow form of PNG: 8-bit RGBA without interlacing. Encoding filters each
 * row, puts the filter number in front of it, compresses all rows as one zlib stream and wraps
 * that in checksummed chunks. Decoding walks the chunks, inflates the joined image data and undoes
 * the filters. Both directions share paeth and the same neighbour rules, so a change to one side's
 * prediction must be made on the other too.
 */
#include "engine/assets/ImageWriter.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace cloudhop {

namespace {

// PNG stores integers with the high byte first: 1280 (0x500) is written as 00 00 05 00.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t get32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The length counts the data alone, while the checksum covers type and data but not the length,
// which is why start is taken after put32. An empty chunk such as IEND still gets a checksum over
// its four letters.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, so c wins. The tie order is fixed by PNG, and another order would decode
// to wrong pixels.
int paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) { return a; }
    return pb <= pc ? b : c;
}

// Filters one row with the given PNG filter type; prev is the previous raw row (zeros for the first).
void filterRow(int type, const uint8_t* row, const uint8_t* prev, size_t len, uint8_t* out) {
    for (size_t i = 0; i < len; ++i) {
        // Four bytes back is the same channel of the pixel to the left; the first pixel of a row
        // has none and uses 0.
        int a = i >= 4 ? row[i - 4] : 0;
        int b = prev[i];
        int c = i >= 4 ? prev[i - 4] : 0;
        int pred = 0;
        switch (type) {
        case 1:
            pred = a;
            break;
        case 2:
            pred = b;
            break;
        case 3:
            pred = (a + b) / 2;
            break;
        case 4:
            pred = paeth(a, b, c);
            break;
        default:
            break;
        }
        // The difference wraps modulo 256 (5 - 10 is stored as 251), and the decoder's addition
        // wraps back to 5.
        out[i] = static_cast<uint8_t>(row[i] - pred);
    }
}

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

std::vector<uint8_t> ImageWriter::encodePng(int width, int height, const std::vector<uint8_t>& rgba,
                                            std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "image size must be positive, got " + std::to_string(width) + "x" + std::to_string(height);
        return {};
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // The exact match keeps the row pointers below inside the buffer.
    if (rgba.size() != stride * static_cast<size_t>(height)) {
        error = "pixel data holds " + std::to_string(rgba.size()) + " bytes, a " + std::to_string(width) + "x" +
                std::to_string(height) + " image needs " + std::to_string(stride * height);
        return {};
    }
    // Per row, the filter with the smallest sum of absolute residuals (the usual heuristic): small files,
    // and still a pure function of the pixels.
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * height);
    std::vector<uint8_t> zeros(stride, 0), best(stride), trial(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + stride * y;
        const uint8_t* prev = y > 0 ? row - stride : zeros.data();
        long bestScore = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            filterRow(type, row, prev, stride, trial.data());
            long score = 0;
            // Residuals count by their distance from zero in either direction, so 251 scores 5,
            // just like 5 itself.
            for (uint8_t v : trial) { score += v < 128 ? v : 256 - v; }
            // The strict comparison keeps the lowest filter number on a tie, so an all-zero first
            // row uses filter 0. Changing it would change the bytes of files already generated.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                // Swapping avoids a copy; trial then holds old bytes, which the next filterRow
                // overwrites in full.
                best.swap(trial);
            }
        }
        raw.push_back(static_cast<uint8_t>(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    // packedSize goes in as the worst-case capacity and comes back as the real length, to which
    // the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        error = "zlib could not compress the image";
        return {};
    }
    packed.resize(packedSize);

    std::vector<uint8_t> png(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit, RGBA, deflate, adaptive filtering, no interlace
    putChunk(png, "IHDR", ihdr);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

bool ImageWriter::decodePng(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgba,
                            std::string& error) {
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    std::vector<uint8_t> packed;
    bool haveHeader = false;
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        uint32_t len = get32(&png[pos]);
        // The 12 bytes are length, type and checksum. The loop condition guarantees they fit, so
        // the subtraction cannot wrap, whereas adding a huge len to pos might.
        if (len > png.size() - pos - 12) {
            error = "truncated PNG chunk";
            return false;
        }
        std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        const uint8_t* data = &png[pos + 8];
        if (type == "IHDR") {
            if (len != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
                error = "only 8-bit RGBA non-interlaced PNGs are read here";
                return false;
            }
            width = static_cast<int>(get32(data));
            height = static_cast<int>(get32(data + 4));
            // A stored size of 2^31 or more turns negative in the cast and is refused here too.
            // The upper limit keeps the raw buffer to about 1 GiB.
            if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
                error = "PNG size out of range";
                return false;
            }
            haveHeader = true;
        } else if (type == "IDAT") {
            // Image data may be split over several chunks, which form one zlib stream only when
            // joined in file order.
            packed.insert(packed.end(), data, data + len);
        } else if (type == "IEND") {
            break;
        }
        pos += 12 + len;
    }
    if (!haveHeader) {
        error = "PNG has no header";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The header fixes the raw size at one filter byte plus the pixels for each row; a stream that
    // gives more or less is refused.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = "PNG image data is damaged";
        return false;
    }
    rgba.assign(stride * height, 0);
    std::vector<uint8_t> zeros(stride, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = &raw[(stride + 1) * y];
        uint8_t* row = &rgba[stride * y];
        const uint8_t* prev = y > 0 ? row - stride : zeros.data();
        int type = in[0];
        if (type > 4) {
            error = "PNG row has an unknown filter";
            return false;
        }
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours come from pixels already restored in rgba, not from the filtered input,
            // so rows must run top to bottom and bytes left to right.
            int a = i >= 4 ? row[i - 4] : 0;
            int b = prev[i];
            int c = i >= 4 ? prev[i - 4] : 0;
            int pred = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
            row[i] = static_cast<uint8_t>(in[1 + i] + pred);
        }
    }
    return true;
}

}  // namespace cloudhop
