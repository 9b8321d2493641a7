#pragma once
#include "image/decoded_rows.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace tessary {

class SeparableTransform;

// Converts a large picture with a matrix/curve colour profile to sRGB on a second thread while
// the decoder is still producing its later rows, so that the conversion costs hardly any time
// beyond the decoding: each row is converted soon after it is written, while it is still in
// the cache. Converts exactly as convertToSrgb would; when it has converted the whole picture,
// the image's profile is marked converted (convertToSrgb then only reports it). Any other
// picture, a machine with one core, or a thread that cannot be started: nothing is done here
// and convertToSrgb converts after decoding as usual.
class ConvertWhileDecoding final : public DecodedRowsObserver {
public:
    ConvertWhileDecoding();
    ~ConvertWhileDecoding() override;
    ConvertWhileDecoding(const ConvertWhileDecoding&) = delete;
    ConvertWhileDecoding& operator=(const ConvertWhileDecoding&) = delete;

    void begin(CxImage& image) override;
    void rowsDone(uint32_t count) override;
    void end(bool complete) override;

private:
    void convertRows();

    // Rows done in the low 32 bits; the flags above them, so that every change is a new
    // value the helper wakes for.
    static constexpr uint64_t kFinished = uint64_t(1) << 32;
    static constexpr uint64_t kAbandoned = uint64_t(1) << 33;
    std::atomic<uint64_t> progress_ { 0 };
    std::unique_ptr<SeparableTransform> transform_;
    CxImage* image_ = nullptr;
    uint8_t* rows_ = nullptr; // the stored rows: the picture's top row is the last
    size_t stride_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::thread helper_;
};

} // namespace tessary
