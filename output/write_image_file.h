#pragma once
#include "image/packed_dib.h"
#include "output/image_metadata.h"

#include <memory>
#include <string>

namespace tessary {

inline constexpr const char* kFailedFileSave = "Failed the file save!";

// Writes a 24-bit image in the format named by the path's ending, as the program's saves do:
// BMP through writeBmpFile, JPEG, PNG, TIFF, TGA and PCX by decoding the bitmap from memory and
// saving it through the codec layer. The existing file survives any
// failure. False when the ending names none of the six formats or the save failed; the caller
// shows "Failed the file save!".
//
// JPEG, PNG and TIFF files also get `metadata`, made true of the image (see ImageMetadata);
// BMP, TGA and PCX have no place for it. Metadata that cannot be written is left out: the
// image is saved all the same.
bool writeImageFile(const PackedDib& image, const std::string& path, const ImageMetadata& metadata = {});
// The same bytes, from an image the caller no longer needs: its rows are encoded where they lie
// instead of a copy (the image is used up, whether the save succeeds or not).
bool writeImageFile(std::unique_ptr<PackedDib> image, const std::string& path, const ImageMetadata& metadata = {});

// The one message of a save to `path` that failed with the system's error number `error`
// (errno right after the failure): "Failed the file save!", then the file's name and why, what
// stands at the path ("it is a folder, not a regular file"), the system's words ("Permission
// denied", "No space left on device") or, with no system error, that the picture could not be
// encoded.
std::string saveFailureText(const std::string& path, int error);
// The reason alone: "Permission denied".
std::string saveFailureReason(const std::string& path, int error);

} // namespace tessary
