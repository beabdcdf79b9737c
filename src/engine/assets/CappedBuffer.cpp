#include "engine/assets/CappedBuffer.h"

#include <algorithm>

namespace cloudhop {

CappedBuffer::CappedBuffer(std::vector<uint8_t>& out, size_t expected, size_t inputSize)
    : out_(out), expected_(expected) {
    out_.clear();
    // Deflate cannot expand more than about 1032:1, so this much is what an honest stream may need;
    // zstd can go further and then grows the buffer as the data arrives.
    constexpr size_t kRatio = 1032;
    const size_t guess = inputSize > (SIZE_MAX - 65536) / kRatio ? SIZE_MAX : inputSize * kRatio + 65536;
    out_.reserve(std::min(expected_, guess));
}

bool CappedBuffer::append(const uint8_t* data, size_t n, std::string& problem) {
    if (n == 0) { return true; }
    if (n > expected_ - out_.size()) {
        problem = "decompresses to more than the expected " + std::to_string(expected_) + " bytes";
        return false;
    }
    if (out_.size() + n > out_.capacity()) {
        out_.reserve(std::min(expected_, std::max(out_.capacity() * 2, out_.size() + n)));
    }
    out_.insert(out_.end(), data, data + n);
    return true;
}

bool CappedBuffer::finish(std::string& problem) const {
    if (out_.size() != expected_) {
        problem = "decompresses to " + std::to_string(out_.size()) + " bytes, expected " + std::to_string(expected_);
        return false;
    }
    return true;
}

}  // namespace cloudhop
