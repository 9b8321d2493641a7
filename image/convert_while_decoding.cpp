#include "image/convert_while_decoding.h"

#include "image/colour_profile.h"
#include "image/cx_image.h"
#include "image/separable_transform.h"

#include <system_error>

namespace tessary {

namespace {
// Below this many pixels the conversion after decoding takes a few milliseconds at most.
constexpr uint64_t kWorthASecondThread = 1'000'000;
// The helper is woken every so many rows: often enough to keep up, rarely enough to cost
// nothing.
constexpr uint32_t kWakeEvery = 16;
}

ConvertWhileDecoding::ConvertWhileDecoding() = default;

ConvertWhileDecoding::~ConvertWhileDecoding()
{
    end(false);
}

void ConvertWhileDecoding::begin(CxImage& image)
{
    end(false); // a decoder tried before this one may have left off anywhere
    if (uint64_t(image.GetWidth()) * uint64_t(image.GetHeight()) < kWorthASecondThread
        || std::thread::hardware_concurrency() < 2)
        return;
    transform_ = tableTransformToSrgb(image);
    if (!transform_)
        return;
    image_ = &image;
    rows_ = image.GetBits(0);
    stride_ = image.GetEffWidth();
    width_ = uint32_t(image.GetWidth());
    height_ = uint32_t(image.GetHeight());
    progress_.store(0);
    try {
        helper_ = std::thread([this] { convertRows(); });
    } catch (const std::system_error&) {
        transform_.reset();
    }
}

void ConvertWhileDecoding::rowsDone(uint32_t count)
{
    if (!helper_.joinable())
        return;
    progress_.store(count, std::memory_order_release);
    if (count % kWakeEvery == 0)
        progress_.notify_one();
}

void ConvertWhileDecoding::end(bool complete)
{
    if (!helper_.joinable())
        return;
    // A complete decoding has written every row, whether or not the last were reported.
    progress_.store(complete ? height_ | kFinished : kAbandoned, std::memory_order_release);
    progress_.notify_one();
    helper_.join();
    if (complete)
        image_->MarkIccConverted();
    transform_.reset();
    image_ = nullptr;
}

void ConvertWhileDecoding::convertRows()
{
    uint32_t converted = 0;
    for (;;) {
        const uint64_t progress = progress_.load(std::memory_order_acquire);
        if (progress & kAbandoned)
            return;
        const uint32_t ready = uint32_t(progress);
        for (; converted < ready; ++converted)
            transform_->apply(rows_ + size_t(height_ - 1 - converted) * stride_, width_);
        if (progress & kFinished)
            return;
        progress_.wait(progress, std::memory_order_acquire);
    }
}

} // namespace tessary
