#include "mediamodel/ScreenRecorderSetting.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CScreenRecorderSetting, CAudioWriter, PersistTypeScreenRecorderSetting)

namespace
{
// Enter, End and Space.
const unsigned char kHotKeyCodes[CScreenRecorderSetting::kHotKeyCount] = {13, 35, 32};
} // namespace

CScreenRecorderSetting::CScreenRecorderSetting()
{
    mOutputType.SetSplitterType(SplitterTypeAvi);
    CVideoOutput& output = mOutputType.GetVideoOutput();
    output.SetKeepFrameRate(false);
    output.SetKeepSize(true);
    output.SetFrameRate(5.0);
    for (int i = 0; i < kHotKeyCount; ++i)
    {
        mHotKeys[i].SetCtl(true);
        mHotKeys[i].SetAlt(false);
        mHotKeys[i].SetShift(false);
        mHotKeys[i].SetKeyCode(kHotKeyCodes[i]);
    }
}

CScreenRecorderSetting::~CScreenRecorderSetting() = default;

int CScreenRecorderSetting::operator=(const CScreenRecorderSetting& other)
{
    CAudioWriter::operator=(other);
    mScreenInput = other.mScreenInput;
    mAudioSource = other.mAudioSource;
    for (int i = 0; i < kHotKeyCount; ++i)
        mHotKeys[i] = other.mHotKeys[i];
    mMinimizeWhenCapture = other.mMinimizeWhenCapture;
    return 0;
}

void CScreenRecorderSetting::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriter::SaveSelf(storage);
    mScreenInput.Save(storage);
    mAudioSource.Save(storage);
    for (const CHotKey& hotKey : mHotKeys)
        hotKey.Save(storage);
    storage.Save(mMinimizeWhenCapture);
}

void CScreenRecorderSetting::LoadSelf(CPersistStorage& storage)
{
    CAudioWriter::LoadSelf(storage);
    mScreenInput.Load(storage);
    mAudioSource.Load(storage);
    for (CHotKey& hotKey : mHotKeys)
        hotKey.Load(storage);
    storage.Load(mMinimizeWhenCapture);
}

IMPLEMENT_MODEL_PROPERTY(CScreenRecorderSetting, MinimizeWhenCapture, bool, mMinimizeWhenCapture,
                         NotifyScreenRecorderSettingMinimizeWhenCapture)

CHotKey* CScreenRecorderSetting::GetHotKey(int index)
{
    return const_cast<CHotKey*>(static_cast<const CScreenRecorderSetting*>(this)->GetHotKey(index));
}

const CHotKey* CScreenRecorderSetting::GetHotKey(int index) const
{
    return index >= 0 && index < kHotKeyCount ? &mHotKeys[index] : nullptr;
}
