#include "output/write_image_file.h"

#include "image/atomic_file.h"
#include "image/bmp_writer.h"
#include "image/cx_image.h"
#include "image/file_failure.h"

#include <cerrno>
#include <cstdlib>

namespace tessary {

namespace {
bool holdsMetadata(uint32_t format)
{
    return format == CXIMAGE_FORMAT_JPG || format == CXIMAGE_FORMAT_PNG || format == CXIMAGE_FORMAT_TIF;
}

// Encodes in memory, writes the metadata into those bytes and saves them: the file replaced
// only ever gets a complete result, with or without its metadata.
bool saveWithMetadata(CxImage& encoded, uint32_t format, const std::string& path, const ImageMetadata& metadata)
{
    CxMemFile memory;
    if (!encoded.Encode(memory, format))
        return false;
    const std::optional<std::vector<uint8_t>> tagged = metadata.writtenInto(
        memory.Buffer(), encoded.GetWidth(), std::abs(encoded.GetHeight()));
    const std::vector<uint8_t>& bytes = tagged ? *tagged : memory.Buffer();
    return writeFileAtomically(
        path, [&](CxFile& file) { return file.Write(bytes.data(), 1, bytes.size()) == bytes.size(); });
}

// Writes `encoded` (valid) in `format`, with the metadata where the format holds it.
bool saveEncoded(CxImage& encoded, uint32_t format, const std::string& path, const ImageMetadata& metadata)
{
    if (!metadata.empty() && holdsMetadata(format))
        return saveWithMetadata(encoded, format, path, metadata);
    return encoded.Save(path, format);
}
}

bool writeImageFile(const PackedDib& image, const std::string& path, const ImageMetadata& metadata)
{
    const std::optional<uint32_t> format = formatFromFileName(path);
    if (!format) {
        errno = 0;
        return false;
    }
    if (*format == CXIMAGE_FORMAT_BMP)
        return writeBmpFile(image, path);
    CxImage encoded(image.data(), image.size(), CXIMAGE_FORMAT_BMP);
    if (!encoded.IsValid()) {
        errno = ENOMEM; // the image came from memory: only memory can fail it
        return false;
    }
    return saveEncoded(encoded, *format, path, metadata);
}

bool writeImageFile(std::unique_ptr<PackedDib> image, const std::string& path, const ImageMetadata& metadata)
{
    const std::optional<uint32_t> format = formatFromFileName(path);
    CxImage encoded;
    if (!format || *format == CXIMAGE_FORMAT_BMP || !encoded.AdoptBitmap(image))
        return image && writeImageFile(*image, path, metadata);
    return saveEncoded(encoded, *format, path, metadata);
}

std::string saveFailureReason(const std::string& path, int error)
{
    const std::string refusal = saveRefusalReason(path);
    if (!refusal.empty())
        return refusal;
    return error != 0 ? systemErrorText(error) : "the picture could not be encoded";
}

std::string saveFailureText(const std::string& path, int error)
{
    return fileFailureText(kFailedFileSave, path, saveFailureReason(path, error));
}

} // namespace tessary
