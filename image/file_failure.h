#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessary {

// How the program reports a file it could not read or write: in one message, its own text as
// the first line, then a line naming the file and saying what went wrong in plain words
// ("Failed the file save!\nphoto.png: Permission denied."). A library's own text is only a
// detail, in brackets at the end of that line.

// `first`, then "<file name>: <reason>." (no second full stop when the reason ends in one).
std::string fileFailureText(const std::string& first, const std::string& path, const std::string& reason);

// A message's lines joined with " - ", for a list that gives each failure one line.
std::string oneLine(std::string text);

// The system's words for an error number: "Permission denied", "No space left on device".
std::string systemErrorText(int error);

// Why a file that was read as `format` (nothing: by its content alone) did not decode, from
// its first bytes and the decoder's text: an empty file, not a picture of that format (and
// what it looks like), a picture too large or memory short, or damaged data.
std::string decodeFailureReason(
    std::optional<uint32_t> format, const uint8_t* head, size_t size, const std::string& decoderText);

// The same for the file at `path`, reading its first bytes; the system's error when it cannot
// be opened at all.
std::string loadFailureReason(
    const std::string& path, std::optional<uint32_t> format, const std::string& decoderText);

} // namespace tessary
