/*
 * Overwrites one line of each pair in a frame with the other. SetVideoFrame stores the frame and
 * its geometry in the base class and must come before Process, which picks the packed or planar
 * path by format; both end in RemoveField.
 */
#include "corekit/FieldRemover.h"

#include <cstdlib>
#include <cstring>

void CFieldRemover::SetVideoFrame(unsigned char* frame, EColorFormat format, int width, int height,
                                  bool keepSecondField)
{
    // The dimensions keep only the magnitude, which must fit a short; the sign of height survives
    // in SetFlip alone.
    const unsigned short w = static_cast<unsigned short>(width);
    const unsigned short h = static_cast<unsigned short>(std::abs(height));
    SetOriginalWidth(w);
    SetOriginalHeight(h);
    SetInputImageWidth(static_cast<short>(w));
    SetInputImageHeight(static_cast<short>(h));
    SetInputX(0);
    SetInputY(0);
    SetInputWidth(w);
    SetInputHeight(h);
    SetFlip(height < 0);
    SetInputColor(format);
    SetInputData(frame);
    mKeepSecondField = keepSecondField;
}

void CFieldRemover::Process()
{
    switch (mInputColor)
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorRgb24:
        case ColorRgbx32:
        case ColorXbgr32:
        case ColorRgba32:
        case ColorRgb32:
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            ProcessSimple();
            break;
        case ColorIyuv:
        case ColorYv12:
            ProcessPlanar();
            break;
        // Any other format leaves the frame unchanged.
        default:
            break;
    }
}

void CFieldRemover::ProcessSimple()
{
    const ptrdiff_t line = GetInputLineSize();
    // The signed line size sets the stepping direction, its magnitude the bytes to copy.
    RemoveField(GetInputDataStart(), line, static_cast<size_t>(std::abs(line)));
}

void CFieldRemover::ProcessPlanar()
{
    // The luminance plane only: the chroma planes are shared by both fields.
    const ptrdiff_t line = GetInputYLineSize();
    RemoveField(GetInputYDataStart(), line, static_cast<size_t>(std::abs(line)));
}

void CFieldRemover::RemoveField(unsigned char* first, ptrdiff_t lineSize, size_t bytes)
{
    if (first == nullptr)
        return;
    // A last unpaired line of an odd height stays as it is.
    for (int pair = 0; pair + 1 < mInputHeight; pair += 2)
    {
        unsigned char* upper = first + pair * lineSize;
        unsigned char* lower = upper + lineSize;
        if (mKeepSecondField)
            std::memcpy(upper, lower, bytes);
        else
            std::memcpy(lower, upper, bytes);
    }
}
