#include "image/file_failure.h"

#include "image/cx_image.h"
#include "image/file_formats.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessary {

namespace {
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool mentions(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

std::string formatName(std::optional<uint32_t> format)
{
    const FileFormat* f = format ? fileFormat(*format) : nullptr;
    return f ? f->name : formatNames();
}

std::string withDetail(std::string reason, const std::string& detail)
{
    return detail.empty() ? reason : reason + " (" + detail + ")";
}
}

std::string fileFailureText(const std::string& first, const std::string& path, const std::string& reason)
{
    const bool ended
        = !reason.empty() && (reason.back() == '.' || reason.back() == '!' || reason.back() == '?');
    return first + "\n" + fileNameOf(path) + ": " + reason + (ended ? "" : ".");
}

std::string oneLine(std::string text)
{
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, " - ");
    return text;
}

std::string systemErrorText(int error)
{
    if (error == 0)
        return "the system gave no reason";
    char buffer[256];
    // The GNU strerror_r: the text may be in the buffer or a constant of the library.
    return strerror_r(error, buffer, sizeof buffer);
}

std::string decodeFailureReason(
    std::optional<uint32_t> format, const uint8_t* head, size_t size, const std::string& decoderText)
{
    if (size == 0)
        return "the file is empty";
    // The program's own limits keep their own words.
    if (decoderText == kRunOutOfMemory || decoderText == kOverTheImageLimits)
        return decoderText;
    // The size checks every decoder makes before it allocates.
    if (mentions(decoderText, "MAX_MEMORY") || mentions(decoderText, "too large"))
        return withDetail("the picture is too large to load", decoderText);
    if (mentions(decoderText, "allocate") || mentions(decoderText, "memory"))
        return withDetail("there is not enough memory to load it", decoderText);
    if (mentions(decoderText, "width and height must be greater than zero"))
        return withDetail("the file says its picture has no pixels", decoderText);
    const std::optional<uint32_t> content = formatFromContent(head, size);
    if (content && (!format || *content == *format))
        return withDetail("the " + formatName(content) + " data is damaged or cut short", decoderText);
    if (content)
        return withDetail(
            "it holds a " + formatName(content) + " picture, damaged or cut short", decoderText);
    const std::string looks = describeFileContent(head, size);
    // TGA has no signature: binary content nothing else claims is taken for a damaged TGA.
    if (format && *format == CXIMAGE_FORMAT_TGA && looks == "something else")
        return withDetail("the TGA data is damaged or cut short", decoderText);
    // Read by content alone, every decoder refused it: their words say nothing more.
    return withDetail(
        "not a " + formatName(format) + " picture, it looks like " + looks, format ? decoderText : "");
}

std::string loadFailureReason(
    const std::string& path, std::optional<uint32_t> format, const std::string& decoderText)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return systemErrorText(errno);
    uint8_t head[512] = {};
    const size_t size = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return decodeFailureReason(format, head, size, decoderText);
}

} // namespace tessary
