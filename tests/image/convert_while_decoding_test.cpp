// A large JPEG with a matrix/curve profile is converted to sRGB on a second thread while it is
// decoded: the pixels must be exactly those of converting after decoding, and a decoding that
// fails half-way must leave nothing running and nothing converted twice.
#include "image/colour_profile.h"
#include "image/convert_while_decoding.h"
#include "image/cx_image.h"

#include "support/codec_image_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessary {
namespace {

using Bytes = std::vector<uint8_t>;

// A JPEG with `profile` in one APP2 segment; 1200 x 1000 is over the size that is worth the
// second thread.
Bytes taggedJpeg(const char* profileName, uint32_t width = 1200, uint32_t height = 1000)
{
    CxImage picture;
    testing::fill24(picture, width, height, testing::smoothColour);
    const Bytes plain = testing::encodeToMemory(picture, CXIMAGE_FORMAT_JPG);
    const Bytes profile = testing::ScratchFolder::read(std::string(TESSARY_IMAGE_FIXTURES) + "/" + profileName);
    const size_t length = 2 + 14 + profile.size();
    Bytes segment { 0xFF, 0xE2, uint8_t(length >> 8), uint8_t(length) };
    const char header[] = "ICC_PROFILE";
    segment.insert(segment.end(), header, header + sizeof header);
    segment.insert(segment.end(), { 1, 1 });
    segment.insert(segment.end(), profile.begin(), profile.end());
    Bytes tagged(plain.begin(), plain.begin() + 2);
    tagged.insert(tagged.end(), segment.begin(), segment.end());
    tagged.insert(tagged.end(), plain.begin() + 2, plain.end());
    return tagged;
}

TEST(ConvertWhileDecoding, GivesTheBytesOfConvertingAfterwards)
{
    for (const char* name : { "adobe-rgb.icc", "prophoto-rgb.icc", "lifted-black.icc" }) {
        SCOPED_TRACE(name);
        const Bytes file = taggedJpeg(name);
        CxImage after;
        ASSERT_TRUE(after.Decode(file.data(), file.size(), CXIMAGE_FORMAT_JPG));
        ASSERT_EQ(convertToSrgb(after).outcome, ProfileOutcome::Converted);

        ConvertWhileDecoding colour;
        CxImage during;
        during.SetDecodedRowsObserver(&colour);
        ASSERT_TRUE(during.Decode(file.data(), file.size(), CXIMAGE_FORMAT_JPG));
        EXPECT_EQ(during.GetIccState(), IccState::Converted);
        // Converting again would change the pixels: it only reports what was done.
        EXPECT_EQ(convertToSrgb(during).outcome, ProfileOutcome::Converted);
        ASSERT_EQ(during.GetSize(), after.GetSize());
        EXPECT_EQ(std::memcmp(during.GetDIB(), after.GetDIB(), after.GetSize()), 0);
    }
}

TEST(ConvertWhileDecoding, LeavesOtherPicturesToTheUsualPath)
{
    // A small tagged picture and a large untagged one: nothing happens while
    // decoding, and the pixels come out as without the observer.
    const Bytes smallFile = taggedJpeg("adobe-rgb.icc", 300, 200);
    CxImage big;
    testing::fill24(big, 1200, 1000, testing::smoothColour);
    const Bytes untagged = testing::encodeToMemory(big, CXIMAGE_FORMAT_JPG);
    for (const Bytes* file : { &smallFile, &untagged }) {
        CxImage plain;
        ASSERT_TRUE(plain.Decode(file->data(), file->size(), CXIMAGE_FORMAT_JPG));
        ConvertWhileDecoding colour;
        CxImage watched;
        watched.SetDecodedRowsObserver(&colour);
        ASSERT_TRUE(watched.Decode(file->data(), file->size(), CXIMAGE_FORMAT_JPG));
        EXPECT_NE(watched.GetIccState(), IccState::Converted);
        EXPECT_EQ(std::memcmp(watched.GetDIB(), plain.GetDIB(), plain.GetSize()), 0);
    }
}

TEST(ConvertWhileDecoding, StopsCleanlyWhenDecodingFails)
{
    const Bytes file = taggedJpeg("adobe-rgb.icc");
    // Cut in the middle of the scan data: the decoder fails after many rows were handed over.
    for (const size_t keep : { file.size() / 2, file.size() - 200 }) {
        const Bytes cut(file.begin(), file.begin() + ptrdiff_t(keep));
        ConvertWhileDecoding colour;
        CxImage image;
        image.SetDecodedRowsObserver(&colour);
        // A file cut short inside its scan is refused, whatever rows were converted by then.
        EXPECT_FALSE(image.Decode(cut.data(), cut.size(), CXIMAGE_FORMAT_JPG));
        EXPECT_FALSE(image.IsValid());
        // The same observer serves the next picture.
        CxImage next;
        next.SetDecodedRowsObserver(&colour);
        ASSERT_TRUE(next.Decode(file.data(), file.size(), CXIMAGE_FORMAT_JPG));
        EXPECT_EQ(next.GetIccState(), IccState::Converted);
    }
}

} // namespace
} // namespace tessary
