#include "mediamodel/ScreenInput.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CScreenInput, CPersistObject, PersistTypeScreenInput)

CScreenInput::CScreenInput() = default;

CScreenInput::~CScreenInput() = default;

int CScreenInput::operator=(const CScreenInput& other)
{
    CPersistObject::operator=(other);
    mCapture = other.mCapture;
    mX = other.mX;
    mY = other.mY;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mCaptureCursor = other.mCaptureCursor;
    mCaptureAudio = other.mCaptureAudio;
    mWindow = other.mWindow;
    return 0;
}

void CScreenInput::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mCapture);
    storage.Save(mX);
    storage.Save(mY);
    storage.Save(mWidth);
    storage.Save(mHeight);
    storage.Save(mCaptureCursor);
    storage.Save(mCaptureAudio);
}

void CScreenInput::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mCapture);
    storage.Load(mX);
    storage.Load(mY);
    storage.Load(mWidth);
    storage.Load(mHeight);
    storage.Load(mCaptureCursor);
    storage.Load(mCaptureAudio);
}

IMPLEMENT_MODEL_PROPERTY(CScreenInput, Capture, LONG, mCapture, NotifyScreenInputCapture)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, X, USHORT, mX, NotifyScreenInputX)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, Y, USHORT, mY, NotifyScreenInputY)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, Width, USHORT, mWidth, NotifyScreenInputWidth)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, Height, USHORT, mHeight, NotifyScreenInputHeight)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, CaptureCursor, bool, mCaptureCursor, NotifyScreenInputCaptureCursor)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, CaptureAudio, bool, mCaptureAudio, NotifyScreenInputCaptureAudio)
IMPLEMENT_MODEL_PROPERTY(CScreenInput, Window, HWND, mWindow, NotifyScreenInputWindow)
