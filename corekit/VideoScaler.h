#pragma once

#include "corekit/ResizeMap.h"
#include "corekit/VideoProcessor.h"

// The two position maps of one plane: columns and rows of the input that each output sample takes.
struct SPlaneMaps
{
    CMemoryMap x;
    CMemoryMap y;
};

// The output side of a frame operation and what all scalers share: position maps, lazy initialisation,
// blacking of the frame outside the output rectangle, and the dispatch to the per-format code of the
// subclasses. Configure through the setters, give the buffers, then Scale once per frame.
class COREKIT_API CVideoScaler : public CVideoProcessor
{
public:
    CVideoScaler() = default;
    CVideoScaler(const CVideoScaler&) = default;
    CVideoScaler& operator=(const CVideoScaler&) = default;
    ~CVideoScaler() override = default;

    void SetInputData(unsigned char* data) override;
    // Clears initialised and blacked.
    void ResetFlags() override;
    virtual void Scale();
    virtual void Initialize();
    virtual void InitializeInputOffset() {}
    virtual void InitializeOutputOffset() {}
    virtual void InitializeTempData() {}
    virtual void InitializeXMaps();
    virtual void InitializeYMaps();
    // Fills everything of the output frame outside the output rectangle.
    virtual void Black();
    virtual void BlackRect(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    virtual void ScaleSelf();
    virtual void ColorScaleSelf() = 0;
    virtual void GreyScaleScaleSelf() { ColorScaleSelf(); }

    void SetGreyU(unsigned char u) { mGreyU = u; }
    void SetGreyV(unsigned char v) { mGreyV = v; }
    void SetTargetWidth(unsigned short width);
    void SetTargetHeight(unsigned short height);
    // x with its lowest bit cleared, so that a 4:2:2 rectangle starts on a pixel pair.
    void SetOutputX(short x);
    void SetOutputY(short y);
    void SetOutputWidth(unsigned short width);
    void SetOutputHeight(unsigned short height);
    void SetOutputImageWidth(short width);
    void SetOutputImageHeight(short height);
    void SetOutputColor(EColorFormat color);
    void SetOutputData(unsigned char* data);
    // Makes the next Scale black the borders again, whatever buffer it writes to.
    void ResetBlacked() { mBlacked = false; }
    static short AdjustOutputX(short x) { return static_cast<short>(x & ~1); }

    unsigned short GetTargetWidth() const { return mTargetWidth; }
    unsigned short GetTargetHeight() const { return mTargetHeight; }
    short GetOutputX() const { return mOutputX; }
    short GetOutputY() const { return mOutputY; }
    unsigned short GetOutputWidth() const { return mOutputWidth; }
    unsigned short GetOutputHeight() const { return mOutputHeight; }
    short GetOutputImageWidth() const { return mOutputImageWidth; }
    short GetOutputImageHeight() const { return mOutputImageHeight; }
    EColorFormat GetOutputColor() const { return mOutputColor; }
    unsigned char* GetOutputData() const { return mOutputData; }
    unsigned char GetOutputYOffset() const { return mOutputYOffset; }
    unsigned char GetOutputUOffset() const { return mOutputUOffset; }
    unsigned char GetOutputVOffset() const { return mOutputVOffset; }
    bool IsInitialized() const { return mInitialized; }
    bool IsBlacked() const { return mBlacked; }
    const CMemoryMap& GetXMap() const { return mXMap; }
    const CMemoryMap& GetYMap() const { return mYMap; }

    unsigned char GetOutputBytePerPixel() const { return PackedBytePerPixel(mOutputColor); }
    short GetOutputLineSize() const;
    // Packed formats; flipped, the rectangle sits mirrored in the frame, as the buffer is upside down.
    unsigned char* GetOutputDataStart() const;
    unsigned char* GetOutputLine(unsigned short row) const { return mOutputData + row * GetOutputLineSize(); }

    unsigned short GetOutputYWidth() const { return mOutputWidth; }
    unsigned short GetOutputUWidth() const { return ChromaWidth(mOutputColor, mOutputWidth, false); }
    unsigned short GetOutputVWidth() const { return GetOutputUWidth(); }
    unsigned short GetOutputYHeight() const { return mOutputHeight; }
    unsigned short GetOutputUHeight() const { return ChromaHeight(mOutputColor, mOutputHeight, false); }
    unsigned short GetOutputVHeight() const { return GetOutputUHeight(); }
    unsigned char GetOutputYBytePerPixel() const { return LumaBytePerSample(mOutputColor); }
    unsigned char GetOutputUBytePerPixel() const { return ChromaBytePerSample(mOutputColor); }
    unsigned char GetOutputVBytePerPixel() const { return ChromaBytePerSample(mOutputColor); }
    short GetOutputYLineSize() const
    {
        return static_cast<short>(LumaLineSize(mOutputColor, GetOutputLineWidth()));
    }
    short GetOutputULineSize() const
    {
        return static_cast<short>(ChromaLineSize(mOutputColor, GetOutputLineWidth()));
    }
    short GetOutputVLineSize() const { return GetOutputULineSize(); }
    // Per plane, at the output rectangle; these take no account of the flip.
    unsigned char* GetOutputYDataStart() const;
    unsigned char* GetOutputUDataStart() const;
    unsigned char* GetOutputVDataStart() const;
    // Row of a plane, counted from the plane's first row.
    unsigned char* GetOutputYLine(unsigned short row) const;
    unsigned char* GetOutputULine(unsigned short row) const;
    unsigned char* GetOutputVLine(unsigned short row) const;

    void BlackRectRgb16(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectRgb24(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectRgb32(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectY(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectYuv444(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectYuv422(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    void BlackRectYuv420Planar(unsigned short x, unsigned short y, unsigned short width,
                               unsigned short height);
    void BlackRectYuv9Planar(unsigned short x, unsigned short y, unsigned short width, unsigned short height);
    // The U and V planes of a band, subsampled by the factor in both directions.
    void BlackChroma(unsigned short x, unsigned short y, unsigned short width, unsigned short height,
                     unsigned short factor);

    // Byte positions of Y, U and V inside a pixel (4:4:4) or pixel pair (4:2:2); 0 for planar formats.
    static void GetYuvOffsets(EColorFormat format, unsigned char& y, unsigned char& u, unsigned char& v);
    // Byte positions of red, green and blue inside a pixel of a 3- or 4-byte RGB format.
    static void GetRgbOffsets(EColorFormat format, unsigned char& r, unsigned char& g, unsigned char& b);
    // Formats a scaler reads; a conversion from any other writes only the borders.
    static bool IsReadableColor(EColorFormat format);
    // Sets up and builds one map.
    static void BuildMap(CMemoryMap& map, unsigned short inputLength, unsigned short outputLength, short gap);

protected:
    unsigned short GetOutputLineWidth() const
    {
        return mOutputImageWidth > 0 ? static_cast<unsigned short>(mOutputImageWidth) : mTargetWidth;
    }
    unsigned char* GetOutputPlaneStart(bool uPlane) const;
    // Whether the frame holds something to read: a readable format, an input and a non-empty rectangle
    // inside the frame.
    bool HasInput() const;
    // Whether the output rectangle lies inside the output frame, so that drawing stays in its buffer.
    bool HasOutput() const;

    unsigned short mTargetWidth = 0;
    unsigned short mTargetHeight = 0;
    short mOutputX = 0;
    short mOutputY = 0;
    unsigned short mOutputWidth = 0;
    unsigned short mOutputHeight = 0;
    short mOutputImageWidth = 0;
    short mOutputImageHeight = 0;
    unsigned char mOutputYOffset = 0;
    unsigned char mOutputUOffset = 0;
    unsigned char mOutputVOffset = 0;
    EColorFormat mOutputColor = ColorNone;
    unsigned char* mOutputData = nullptr;
    bool mInitialized = false;
    bool mBlacked = false;
    CMemoryMap mXMap;
    CMemoryMap mYMap;
};
