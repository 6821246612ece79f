#pragma once

// Decoding a picture file held in memory with FFmpeg's image decoders. Internal to the com library.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace com
{

struct SDecodedPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgrx; // top line first, 4 bytes a pixel: blue, green, red, 0
};

// The largest picture decoded: so much a side and so many pixels in all.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(1) << 25;

// True when the bytes hold a whole BMP, JPEG, GIF or PNG picture within the limits; the first frame of an
// animation. Transparent pixels are laid over black.
bool DecodePicture(const uint8_t* data, size_t size, SDecodedPicture& picture);

} // namespace com
