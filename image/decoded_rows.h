#pragma once
#include <cstdint>

namespace tessary {

class CxImage;

// Told by a decoder that writes a picture's rows in order, from the top, as it goes, so that
// another thread can work on the finished rows while later ones are still being decoded.
// Decoders that have no such order never call it.
class DecodedRowsObserver {
public:
    virtual ~DecodedRowsObserver() = default;
    // The image has its size, depth and the file's notes; no pixel is written yet.
    virtual void begin(CxImage& image) = 0;
    // The top `count` rows of the picture are final.
    virtual void rowsDone(uint32_t count) = 0;
    // Decoding is over (`complete` false: it failed, and the image is about to be destroyed).
    // After this call nothing touches the image any more.
    virtual void end(bool complete) = 0;
};

} // namespace tessary
