#include "corekit/NoiceReducer.h"

namespace
{
// Byte of the luminance inside a sample of the Y plane; -1 for formats that carry no luminance the
// rule can walk (RGB, and the formats no routine reads), which are left as they are.
int LumaOffset(EColorFormat format)
{
    switch (format)
    {
        case ColorAyuv:
        case ColorUyvy:
            return 1;
        case ColorYuy2:
        case ColorYvyu:
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        case ColorLuminance:
            return 0;
        default:
            return -1;
    }
}

const int kThreshold = 16;
} // namespace

void CNoiceReducer::Process()
{
    ProcessY();
    ProcessU();
    ProcessV();
}

void CNoiceReducer::ProcessData(unsigned char& sample, unsigned char left, unsigned char right,
                                unsigned char up, unsigned char down)
{
    const int c = sample;
    const bool peak =
        c - left > kThreshold && c - right > kThreshold && c - up > kThreshold && c - down > kThreshold;
    const bool hole =
        left - c > kThreshold && right - c > kThreshold && up - c > kThreshold && down - c > kThreshold;
    if (peak || hole)
        sample = static_cast<unsigned char>((left + right + up + down) / 4);
}

void CNoiceReducer::ProcessY()
{
    const int offset = LumaOffset(mInputColor);
    unsigned char* start = GetInputYDataStart();
    if (offset < 0 || start == nullptr)
        return;
    const ptrdiff_t step = GetInputYBytePerPixel();
    const ptrdiff_t line = GetInputYLineSize();
    const int width = mInputWidth;
    const int height = mInputHeight;
    start += offset;
    // Top-left to bottom-right in place, so the left and upper neighbours may already be changed.
    for (int y = 1; y < height - 1; ++y)
    {
        unsigned char* row = start + y * line;
        for (int x = 1; x < width - 1; ++x)
        {
            unsigned char* p = row + x * step;
            ProcessData(*p, p[-step], p[step], p[-line], p[line]);
        }
    }
}
