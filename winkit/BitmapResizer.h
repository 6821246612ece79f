#pragma once

#include "winkit/BitmapFeeder.h"
#include "winkit/BitmapLoader.h"
#include "winkit/Export.h"

#include "corekit/AutoVideoConverter.h"

#include <string>

// A feeder that shows a picture file stretched to its own size: the file is loaded on first use and
// scaled again whenever the size changes.
class WINKIT_API CBitmapResizer : public CDcBitmapFeeder
{
public:
    // A different path (a null one always counts as different) is loaded anew on the next use.
    void SetFilePath(const char* path);
    const char* GetFilePath() const { return mFilePath.c_str(); }

    // A change of size or row order makes the picture scale again on the next use.
    void SetBitmapWidth(unsigned short width) override;
    void SetBitmapHeight(unsigned short height) override;
    void SetNegativeHeight(bool negative) override;
    // The scaled picture (scaled first when needed); none when no picture could be loaded.
    HBITMAP GetBitmap() override;
    HDC GetDc() override;

    // Loads the file once for each path, also when that fails.
    void LoadBitmapA();
    void ScaleBitmap();

protected:
    void ResetScaler();

    std::string mFilePath;
    CDcBitmapLoader mLoader;
    CAutoVideoConverter mConverter;
    bool mLoaded = false;
    bool mScaled = false;
};
