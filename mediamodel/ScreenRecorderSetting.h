#pragma once

// A screen recording job: the output type (AVI of the captured size at 5 frames per second at first), the
// output file, the captured part of the screen, the sound source and three hot keys (Ctrl+Enter, Ctrl+End
// and Ctrl+Space at first).

#include "mediamodel/AudioSource.h"
#include "mediamodel/AudioWriter.h"
#include "mediamodel/HotKey.h"
#include "mediamodel/ScreenInput.h"

class MEDIAMODEL_API CScreenRecorderSetting : public CAudioWriter
{
    DECLARE_MODEL_CLASS(CScreenRecorderSetting)

public:
    enum
    {
        kHotKeyCount = 3
    };

    CScreenRecorderSetting();
    CScreenRecorderSetting(const CScreenRecorderSetting& other) = default;
    ~CScreenRecorderSetting() override;
    int operator=(const CScreenRecorderSetting& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Minimize the program's window while recording.
    MODEL_PROPERTY(MinimizeWhenCapture, bool, mMinimizeWhenCapture)

    CScreenInput& GetScreenInput() { return mScreenInput; }
    const CScreenInput& GetScreenInput() const { return mScreenInput; }
    CAudioSource& GetAudioSource() { return mAudioSource; }
    const CAudioSource& GetAudioSource() const { return mAudioSource; }
    // Null outside 0 to 2.
    CHotKey* GetHotKey(int index);
    const CHotKey* GetHotKey(int index) const;

protected:
    CScreenInput mScreenInput;
    CAudioSource mAudioSource;
    CHotKey mHotKeys[kHotKeyCount];
    bool mMinimizeWhenCapture = true;
};
