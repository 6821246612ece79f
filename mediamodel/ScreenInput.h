#pragma once

// The captured part of the screen. The captured window is held, never stored.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CScreenInput : public CPersistObject
{
    DECLARE_MODEL_CLASS(CScreenInput)

public:
    // The whole screen, a region of 320 by 240 at the top left, with the cursor and without sound.
    CScreenInput();
    CScreenInput(const CScreenInput& other) = default;
    ~CScreenInput() override;
    int operator=(const CScreenInput& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // An EScreenCapture: 0 the whole screen, 100 a fixed region, 101 a window, 102 a region centred on the
    // mouse cursor.
    MODEL_PROPERTY(Capture, LONG, mCapture)
    // The region, pixels.
    MODEL_PROPERTY(X, USHORT, mX)
    MODEL_PROPERTY(Y, USHORT, mY)
    MODEL_PROPERTY(Width, USHORT, mWidth)
    MODEL_PROPERTY(Height, USHORT, mHeight)
    // Draw the mouse cursor into the frames.
    MODEL_PROPERTY(CaptureCursor, bool, mCaptureCursor)
    // Record sound with the screen.
    MODEL_PROPERTY(CaptureAudio, bool, mCaptureAudio)
    MODEL_PROPERTY(Window, HWND, mWindow)

protected:
    LONG mCapture = 0;
    USHORT mX = 0;
    USHORT mY = 0;
    USHORT mWidth = 320;
    USHORT mHeight = 240;
    bool mCaptureCursor = true;
    bool mCaptureAudio = false;
    HWND mWindow = nullptr;
};
