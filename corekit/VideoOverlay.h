#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "corekit/VideoProcessor.h"

// The settings of an overlay picture: its format and size, the size of its buffer, the colour that
// counts as transparent, and the picture (not owned). It draws nothing itself.
class COREKIT_API CVideoOverlay : public CVideoProcessor
{
public:
    CVideoOverlay() = default;
    CVideoOverlay(const CVideoOverlay&) = default;
    CVideoOverlay& operator=(const CVideoOverlay&) = default;
    ~CVideoOverlay() override = default;

    void SetInputData(unsigned char* data) override { CVideoProcessor::SetInputData(data); }
    void ResetFlags() override { mInitialized = false; }

    // Each clears the initialised flag when the value changes.
    void SetOverlayColor(EColorFormat color);
    void SetOverlayWidth(unsigned short width);
    void SetOverlayHeight(unsigned short height);
    void SetOverlayImageWidth(unsigned short width);
    void SetOverlayImageHeight(unsigned short height);
    void SetTransperantR(unsigned char red) { mTransparentR = red; }
    void SetTransperantG(unsigned char green) { mTransparentG = green; }
    void SetTransperantB(unsigned char blue) { mTransparentB = blue; }
    void SetOverlayData(unsigned char* data) { mOverlayData = data; }

    EColorFormat GetOverlayColor() const { return mOverlayColor; }
    unsigned short GetOverlayWidth() const { return mOverlayWidth; }
    unsigned short GetOverlayHeight() const { return mOverlayHeight; }
    unsigned short GetOverlayImageWidth() const { return mOverlayImageWidth; }
    unsigned short GetOverlayImageHeight() const { return mOverlayImageHeight; }
    unsigned char GetTransperantR() const { return mTransparentR; }
    unsigned char GetTransperantG() const { return mTransparentG; }
    unsigned char GetTransperantB() const { return mTransparentB; }
    unsigned char* GetOverlayData() const { return mOverlayData; }
    bool IsInitialized() const { return mInitialized; }
    void SetInitialized(bool initialized) { mInitialized = initialized; }

private:
    EColorFormat mOverlayColor = ColorNone;
    unsigned short mOverlayWidth = 0;
    unsigned short mOverlayHeight = 0;
    unsigned short mOverlayImageWidth = 0;
    unsigned short mOverlayImageHeight = 0;
    unsigned char mTransparentR = 0;
    unsigned char mTransparentG = 0;
    unsigned char mTransparentB = 0;
    unsigned char* mOverlayData = nullptr;
    bool mInitialized = false;
};
