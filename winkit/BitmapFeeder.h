#pragma once

#include "winkit/Export.h"

#include "corekit/ColorFormat.h"
#include "win32/Types.h"

class CBitmapLoader;
class CVideoConverter;

// A frame of a given size and colour format whose pixel buffer is made on demand.
class WINKIT_API CBitmapFeeder
{
public:
    CBitmapFeeder() = default;
    CBitmapFeeder(const CBitmapFeeder&) = delete;
    CBitmapFeeder& operator=(const CBitmapFeeder&) = delete;
    // Frees the buffer.
    virtual ~CBitmapFeeder();

    virtual void SetBitmapWidth(unsigned short width);
    virtual void SetBitmapHeight(unsigned short height);
    // Top line first: the DIB header gets a negative height.
    virtual void SetNegativeHeight(bool negative);
    virtual void SetColor(EColorFormat color);
    virtual unsigned short GetBitmapWidth();
    virtual unsigned short GetBitmapHeight();
    // The buffer, made of GetBufferSize bytes when there is none; null when it cannot be made.
    virtual unsigned char* GetBuffer();
    virtual void ResetBuffer();

    EColorFormat GetColor() const { return mColor; }
    // 16 for the 16-bit RGB colours, 24 for RGB24, 32 for every other colour.
    unsigned short GetColorDepth() const;
    // An explicit size in bytes; 0 computes it from the depth and the frame size.
    void SetBufferSize(ULONG size) { mBufferSize = size; }
    ULONG GetBufferSize();

protected:
    // Sets the converter to turn the loader's picture into this feeder's frame: the picture's size, row
    // order (a positive height is bottom line first) and colour in, the feeder's out.
    void SetConversion(CVideoConverter& converter, CBitmapLoader& loader);

    unsigned char* mBuffer = nullptr;
    EColorFormat mColor = ColorRgb32;
    unsigned short mBitmapWidth = 0;
    unsigned short mBitmapHeight = 0;
    bool mNegativeHeight = false;
    ULONG mBufferSize = 0;
};

// A feeder whose buffer is a DIB section, so that GDI can draw into it: its memory context is compatible
// with the desktop's, and the DIB is not left selected into it (callers select it while drawing).
class WINKIT_API CDcBitmapFeeder : public CBitmapFeeder
{
public:
    // Takes the desktop window's context; the destructor gives it back.
    CDcBitmapFeeder();
    ~CDcBitmapFeeder() override;

    // The DIB's bits, making the DIB first when there is none.
    unsigned char* GetBuffer() override;
    // Deletes the memory context and the DIB, and clears the explicit buffer size.
    void ResetBuffer() override;
    virtual HBITMAP GetBitmap();
    virtual HDC GetDc();

protected:
    HWND mDesktop = nullptr;
    HDC mDesktopDc = nullptr;
    HBITMAP mBitmap = nullptr;
    HDC mMemoryDc = nullptr;
    HGDIOBJ mOldObject = nullptr; // selected before the DIB, while it is
};
