#include "engine/assets/ZstdDecoder.h"

#include <zstd.h>

#include <memory>

#include "engine/assets/CappedBuffer.h"

namespace cloudhop {
namespace {

struct DctxDeleter {
    void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// A frame may legitimately use a window larger than its content (streaming encoders pick one by
// level), so allow a few megabytes whatever the size, and never more than the content could need.
int windowLogFor(size_t expected) {
    int log = 23;
    while (log < 27 && (size_t(1) << log) < expected) { ++log; }
    return log;
}

}  // namespace

bool ZstdDecoder::decompress(const uint8_t* data, size_t size, size_t expected, std::vector<uint8_t>& out,
                             std::string& problem) {
    std::unique_ptr<ZSTD_DCtx, DctxDeleter> dctx(ZSTD_createDCtx());
    if (!dctx) {
        problem = "cannot start the decompressor";
        return false;
    }
    ZSTD_DCtx_setParameter(dctx.get(), ZSTD_d_windowLogMax, windowLogFor(expected));
    CappedBuffer sink(out, expected, size);
    uint8_t chunk[16384];
    ZSTD_inBuffer in{data, size, 0};
    size_t rc = 1;
    if (size == 0) {
        problem = "is empty";
        return false;
    }
    while (in.pos < in.size || rc != 0) {
        ZSTD_outBuffer o{chunk, sizeof chunk, 0};
        const size_t before = in.pos;
        rc = ZSTD_decompressStream(dctx.get(), &o, &in);
        if (ZSTD_isError(rc)) {
            problem = std::string("is not a valid zstd stream (") + ZSTD_getErrorName(rc) + ")";
            return false;
        }
        if (!sink.append(chunk, o.pos, problem)) { return false; }
        // No input left, no output made, frame unfinished: the data stops mid-frame.
        if (rc != 0 && in.pos == in.size && o.pos < o.size && before == in.pos) {
            problem = "is truncated";
            return false;
        }
    }
    return sink.finish(problem);
}

}  // namespace cloudhop
