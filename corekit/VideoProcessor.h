#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "win32/Types.h"

// The input side of a per-frame video operation: which rectangle of which frame, in which format,
// stored which way up, and where each colour plane of it starts. Never owns the frame.
class COREKIT_API CVideoProcessor
{
public:
    CVideoProcessor() = default;
    CVideoProcessor(const CVideoProcessor&) = default;
    CVideoProcessor& operator=(const CVideoProcessor&) = default;
    virtual ~CVideoProcessor() = default;

    virtual void SetInputData(unsigned char* data) { mInputData = data; }
    // Called when the input geometry, colour or flip changes; a scaler then initialises again.
    virtual void ResetFlags() {}

    void SetOriginalWidth(unsigned short width);
    void SetOriginalHeight(unsigned short height);
    void SetInputX(unsigned short x);
    void SetInputY(unsigned short y);
    void SetInputWidth(unsigned short width);
    void SetInputHeight(unsigned short height);
    void SetInputImageWidth(short width);
    void SetInputImageHeight(short height);
    void SetInputColor(EColorFormat color);
    void SetFlip(bool flip);
    void SetColor(bool color) { mColor = color; }

    unsigned char GetGreyU() const { return mGreyU; }
    unsigned char GetGreyV() const { return mGreyV; }
    unsigned short GetOriginalWidth() const { return mFrameWidth; }
    unsigned short GetOriginalHeight() const { return mFrameHeight; }
    unsigned short GetInputX() const { return mInputX; }
    unsigned short GetInputY() const { return mInputY; }
    unsigned short GetInputWidth() const { return mInputWidth; }
    unsigned short GetInputHeight() const { return mInputHeight; }
    short GetInputImageWidth() const { return mInputImageWidth; }
    short GetInputImageHeight() const { return mInputImageHeight; }
    EColorFormat GetInputColor() const { return mInputColor; }
    unsigned char* GetInputData() const { return mInputData; }
    bool GetFlip() const { return mFlip; }
    bool GetColor() const { return mColor; }

    // -1 when flipped, else 1.
    signed char GetSign() const { return mFlip ? -1 : 1; }
    short AddSign(unsigned short v) const { return static_cast<short>(mFlip ? -v : v); }

    unsigned char GetInputBytePerPixel() const { return PackedBytePerPixel(mInputColor); }
    // Line size of the buffer's line width, signed by the flip.
    short GetInputLineSize() const;
    // Line size of the input rectangle's width, signed by the flip.
    short GetInputProcessingAreaLineSize() const;

    unsigned short GetInputYWidth() const { return mInputWidth; }
    unsigned short GetInputUWidth() const { return ChromaWidth(mInputColor, mInputWidth, true); }
    unsigned short GetInputVWidth() const { return GetInputUWidth(); }
    unsigned short GetInputYHeight() const { return mInputHeight; }
    unsigned short GetInputUHeight() const { return ChromaHeight(mInputColor, mInputHeight, true); }
    unsigned short GetInputVHeight() const { return GetInputUHeight(); }
    unsigned char GetInputYBytePerPixel() const { return LumaBytePerSample(mInputColor); }
    unsigned char GetInputUBytePerPixel() const { return ChromaBytePerSample(mInputColor); }
    unsigned char GetInputVBytePerPixel() const { return ChromaBytePerSample(mInputColor); }
    short GetInputYLineSize() const { return AddSign(LumaLineSize(mInputColor, GetInputLineWidth())); }
    short GetInputULineSize() const { return AddSign(ChromaLineSize(mInputColor, GetInputLineWidth())); }
    short GetInputVLineSize() const { return GetInputULineSize(); }

    // First byte of the input rectangle: packed, and per plane (component offsets not included).
    unsigned char* GetInputDataStart() const;
    unsigned char* GetInputYDataStart() const;
    unsigned char* GetInputUDataStart() const;
    unsigned char* GetInputVDataStart() const;

    // Plane geometry of a format (the output side passes input = false).
    static unsigned char PackedBytePerPixel(EColorFormat format);
    static unsigned char LumaBytePerSample(EColorFormat format);
    static unsigned char ChromaBytePerSample(EColorFormat format);
    static unsigned short ChromaWidth(EColorFormat format, unsigned short width, bool input);
    static unsigned short ChromaHeight(EColorFormat format, unsigned short height, bool input);
    static unsigned short LumaLineSize(EColorFormat format, unsigned short lineWidth);
    static unsigned short ChromaLineSize(EColorFormat format, unsigned short lineWidth);
    static unsigned char HorizontalSubsampling(EColorFormat format);
    static unsigned char VerticalSubsampling(EColorFormat format);
    static bool IsPlanar(EColorFormat format)
    {
        return format == ColorIyuv || format == ColorYv12 || format == ColorYvu9;
    }

protected:
    // A new frame extent along one axis makes the whole of it the area; returns whether it changed.
    template <typename TStart>
    static bool SetExtent(unsigned short& frame, TStart& start, unsigned short& length, unsigned short value)
    {
        if (value == frame)
            return false;
        frame = value;
        start = 0;
        length = value;
        return true;
    }

    // The buffer's line width in pixels: the image width when set, else the frame width.
    unsigned short GetInputLineWidth() const
    {
        return mInputImageWidth > 0 ? static_cast<unsigned short>(mInputImageWidth) : mFrameWidth;
    }
    // Row of a plane at which the rectangle starts, counted from the plane's first row.
    LONG GetInputPlaneRow(unsigned char subsampling) const;

    unsigned char mGreyU = 128;
    unsigned char mGreyV = 128;
    unsigned short mFrameWidth = 0;
    unsigned short mFrameHeight = 0;
    unsigned short mInputX = 0;
    unsigned short mInputY = 0;
    unsigned short mInputWidth = 0;
    unsigned short mInputHeight = 0;
    short mInputImageWidth = 0;
    short mInputImageHeight = 0;
    EColorFormat mInputColor = ColorNone;
    unsigned char* mInputData = nullptr;
    bool mFlip = false;
    bool mColor = true;
};
