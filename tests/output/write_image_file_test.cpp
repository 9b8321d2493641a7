// Writing an image the caller gives up (its rows encoded where they lie) gives the bytes of
// writing a copy, in every format, and falls back to the copy for bitmaps it cannot take over.
#include "output/write_image_file.h"

#include "image/packed_dib.h"
#include "merge/merge_fixtures.h"
#include "support/codec_image_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tessary {
namespace {

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WriteImageFile, AnImageGivenUpIsWrittenAsItsCopyWouldBe)
{
    testing::ScratchFolder folder;
    std::mt19937 rng(8);
    struct Case {
        const char* name;
        int bits;
        bool topDown;
    };
    for (const Case& c : { Case { "24 bits", 24, false }, Case { "24 bits, top-down", 24, true },
             Case { "8 bits", 8, false } }) {
        SCOPED_TRACE(c.name);
        MaskedDib image = testing::randomImage(53, 31, c.bits, rng);
        BitmapInfoHeader h = image.dib->header();
        h.biXPelsPerMeter = 11811; // 300 dpi
        h.biYPelsPerMeter = 5906;
        if (c.topDown)
            h.biHeight = -h.biHeight;
        image.dib->setHeader(h);
        for (const char* ending : { ".jpg", ".png", ".tif", ".tga", ".pcx", ".bmp", ".jpeg" }) {
            SCOPED_TRACE(ending);
            const std::string copied = folder.file(std::string("copied") + ending);
            const std::string given = folder.file(std::string("given") + ending);
            ASSERT_TRUE(writeImageFile(*image.dib, copied));
            ASSERT_TRUE(writeImageFile(image.dib->clone(), given));
            EXPECT_TRUE(bytesOf(given) == bytesOf(copied));
        }
    }
    EXPECT_FALSE(writeImageFile(std::unique_ptr<PackedDib>(), folder.file("none.jpg")));
}

} // namespace
} // namespace tessary
