#pragma once
// The output side of a decompressor that knows how many bytes it must produce: grows with the data
// actually written (never reserving more than the expected size up front) and refuses the first byte
// past that size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cloudhop {

class CappedBuffer {
public:
    /// `inputSize` guides the first reservation: a few bytes of input must not reserve a huge buffer.
    CappedBuffer(std::vector<uint8_t>& out, size_t expected, size_t inputSize);

    bool append(const uint8_t* data, size_t n, std::string& problem);
    /// Checks that exactly the expected number of bytes arrived.
    bool finish(std::string& problem) const;

private:
    std::vector<uint8_t>& out_;
    size_t expected_;
};

}  // namespace cloudhop
