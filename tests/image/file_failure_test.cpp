#include "image/file_failure.h"

#include "image/cx_image.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tessary {
namespace {

// What the decoders say, and what the user reads: the file's first bytes decide whether it is
// the picture its name says (damaged) or something else (and what it looks like); the
// library's words stay only as a detail.
TEST(FileFailure, DecoderTextsBecomePlainReasons)
{
    const std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13 };
    const std::vector<uint8_t> text = { 'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e', '\n' };
    const std::vector<uint8_t> jpeg = { 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F' };
    const struct {
        const char* name;
        std::optional<uint32_t> format;
        std::vector<uint8_t> head;
        const char* decoderText;
        const char* message;
    } cases[] = {
        { "PNG rows that do not inflate", CXIMAGE_FORMAT_PNG, png, "bad adaptive filter value",
            "Unable to load this image file\nphoto.png: the PNG data is damaged or cut short (bad adaptive "
            "filter value)." },
        { "text named .tif", CXIMAGE_FORMAT_TIF, text,
            "Not a TIFF or MDI file, bad magic number 25960 (0x6568)",
            "Unable to load this image file\nphoto.png: not a TIFF picture, it looks like a text file (Not a "
            "TIFF or MDI file, bad magic number 25960 (0x6568))." },
        { "a size over the codec's limit", CXIMAGE_FORMAT_JPG, jpeg, "CXIMAGE_MAX_MEMORY exceeded",
            "Unable to load this image file\nphoto.png: the picture is too large to load (CXIMAGE_MAX_MEMORY "
            "exceeded)." },
        { "a cut JPEG", CXIMAGE_FORMAT_JPG, jpeg, "Premature end of JPEG file",
            "Unable to load this image file\nphoto.png: the JPEG data is damaged or cut short (Premature end "
            "of JPEG file)." },
        { "a PNG named .jpg that does not decode", CXIMAGE_FORMAT_JPG, png,
            "Not a JPEG file: starts with 0x89 0x50",
            "Unable to load this image file\nphoto.png: it holds a PNG picture, damaged or cut short (Not a "
            "JPEG file: starts with 0x89 0x50)." },
        { "no memory", CXIMAGE_FORMAT_BMP, { 'B', 'M' }, "CxImage::Create can't allocate memory",
            "Unable to load this image file\nphoto.png: there is not enough memory to load it "
            "(CxImage::Create "
            "can't allocate memory)." },
        { "the program's own limit", CXIMAGE_FORMAT_PNG, png, kOverTheImageLimits,
            "Unable to load this image file\nphoto.png: Tessary has run out of memory: the picture is more "
            "than "
            "20000 pixels wide or high, or more than 200,000,000 bytes." },
        { "an empty file", CXIMAGE_FORMAT_PNG, {}, "",
            "Unable to load this image file\nphoto.png: the file is empty." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reason = decodeFailureReason(c.format, c.head.data(), c.head.size(), c.decoderText);
        EXPECT_EQ(fileFailureText("Unable to load this image file", "/photos/photo.png", reason), c.message);
    }
}

TEST(FileFailure, SystemErrorsInTheSystemsWords)
{
    EXPECT_EQ(systemErrorText(EACCES), "Permission denied");
    EXPECT_EQ(systemErrorText(ENOSPC), "No space left on device");
    EXPECT_EQ(fileFailureText("Failed the file save!", "out/x.jpg", systemErrorText(ENOSPC)),
        "Failed the file save!\nx.jpg: No space left on device.");
    EXPECT_EQ(oneLine("Unable to load this image file\nx.png: the file is empty."),
        "Unable to load this image file - x.png: the file is empty.");
}

} // namespace
} // namespace tessary
