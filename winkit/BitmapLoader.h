#pragma once

#include "winkit/DcBitmap.h"
#include "winkit/Export.h"

#include "corekit/ColorFormat.h"
#include "win32/Types.h"

struct IPicture;

// A picture read from a file (BMP, JPEG, GIF or PNG, through the OLE picture loader) or a bitmap resource.
class WINKIT_API CBitmapLoader
{
public:
    CBitmapLoader() = default;
    CBitmapLoader(const CBitmapLoader&) = delete;
    CBitmapLoader& operator=(const CBitmapLoader&) = delete;
    // Lets the picture go.
    virtual ~CBitmapLoader();

    // The bitmap resource of a registered resource module ("uikit", ...; null: the resource chain).
    virtual bool Load(const char* module, unsigned short id);
    // A picture file; false for a file that cannot be opened, is empty or holds no picture.
    virtual bool Load(const char* file);
    virtual void Detach();
    // 0 without a bitmap. The height comes negated, so a picture stored bottom line first reads negative.
    virtual int GetWidth();
    virtual int GetHeight();
    virtual HBITMAP GetBitmap();
    // The bitmap's colour format: 100 for 8 bits, 101 or 102 for 16 (by the red mask), 103, 107; else 0.
    virtual EColorFormat GetColor();
    // A new copy of the bitmap's bits, the caller's to free with delete[]; null without a bitmap.
    virtual unsigned char* GetData();

protected:
    HBITMAP mBitmap = nullptr;
    IPicture* mPicture = nullptr; // owns the bitmap when loaded from a file
};

// A loader that keeps the picture as a 32-bit DIB section.
class WINKIT_API CDcBitmapLoader : public CBitmapLoader
{
public:
    bool Load(const char* module, unsigned short id) override;
    bool Load(const char* file) override;
    void Detach() override;
    // The picture's height, not negated.
    int GetHeight() override;
    // The DIB's.
    HBITMAP GetBitmap() override;
    // Always 107.
    EColorFormat GetColor() override;
    // The DIB's bits, owned by the loader.
    unsigned char* GetData() override;

protected:
    void CopyPicture();

    CDcBitmap mDcBitmap;
};
