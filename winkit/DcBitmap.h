#pragma once

#include "winkit/Export.h"

#include "win32/Types.h"

// A 32-bit DIB section copied from another bitmap, with a memory context compatible with the desktop's.
class WINKIT_API CDcBitmap
{
public:
    // Takes the desktop window's context; the destructor gives it back.
    CDcBitmap();
    CDcBitmap(const CDcBitmap&) = delete;
    CDcBitmap& operator=(const CDcBitmap&) = delete;
    virtual ~CDcBitmap();

    // Only while there is no DIB: makes one of the size (a negative height: top line first) and copies the
    // source's |height| rows into it.
    virtual void CopyBitmap(HBITMAP source, int width, int height);
    // Deletes the context and the DIB.
    virtual void ResetBuffer();
    virtual HBITMAP GetBitmap();
    virtual HDC GetDc();
    virtual unsigned char* GetBuffer();

protected:
    unsigned char* mBits = nullptr;
    HWND mDesktop = nullptr;
    HDC mDesktopDc = nullptr;
    HBITMAP mBitmap = nullptr;
    HDC mMemoryDc = nullptr;
    HGDIOBJ mOldObject = nullptr;
};
