/*
 * Converts between base64 text and bytes through one 256-entry table built at compile time, in
 * which negative entries mark characters that carry no bits. decode runs decodedSize over the
 * whole text first, so its own loop works on checked input and an exact reservation.
 */
#include "engine/assets/Base64.h"

#include <array>

namespace cloudhop {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) { v = kBad; }
    for (int i = 0; i < 64; ++i) { t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i); }
    t[' '] = t['\n'] = t['\r'] = t['\t'] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

int64_t Base64::decodedSize(std::string_view text) {
    int64_t symbols = 0, pads = 0;
    for (char c : text) {
        const int8_t v = kTable[static_cast<uint8_t>(c)];
        if (v == kSpace) { continue; }
        if (v == kBad) { return -1; }
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (pads > 0) { return -1; }  // symbols after padding
        ++symbols;
    }
    // Total modulo 4 of 1 means a lone symbol, whose 6 bits cannot fill a byte. "QQ" and "QQ=="
    // both pass and give 1 byte, while "QQ=" fails because padded text must fill its last group.
    if (pads > 2 || (symbols + pads) % 4 == 1) { return -1; }
    if (pads > 0 && (symbols + pads) % 4 != 0) { return -1; }
    const int64_t rest = symbols % 4;
    // A rest of 1 was refused above, so 2 or 3 leftover symbols give 1 or 2 bytes: 7 symbols make
    // 3 + 2 = 5.
    return symbols / 4 * 3 + (rest == 0 ? 0 : rest - 1);
}

bool Base64::decode(std::string_view text, std::vector<uint8_t>& out, std::string& problem) {
    const int64_t size = decodedSize(text);
    if (size < 0) {
        problem = "is not valid base64";
        return false;
    }
    out.clear();
    out.reserve(static_cast<size_t>(size));
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int8_t v = kTable[static_cast<uint8_t>(c)];
        if (v < 0) { continue; }
        // Older bits fall off the top of acc harmlessly, since at most the low 14 bits are still
        // needed here.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

std::string Base64::encode(const uint8_t* data, size_t size) {
    std::string s;
    s.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        s += kAlphabet[v >> 18];
        s += kAlphabet[(v >> 12) & 63];
        s += kAlphabet[(v >> 6) & 63];
        s += kAlphabet[v & 63];
    }
    // One leftover byte gives two symbols and "==", two give three symbols and "=": the single
    // byte 0x41 becomes "QQ==".
    if (i < size) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < size) { v |= uint32_t(data[i + 1]) << 8; }
        s += kAlphabet[v >> 18];
        s += kAlphabet[(v >> 12) & 63];
        s += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        s += '=';
    }
    return s;
}

}  // namespace cloudhop
