#pragma once

// An installed video compressor as the media system registry lists it: its friendly name, the internal
// name of its codec and the frame-size granularity it wants. Video compressors carry no settings.

#include "graphkit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/String.h"

// A setting of a video compressor; the system makes none.
class GRAPHKIT_API CVideoCompressorSetting
{
public:
    virtual ~CVideoCompressorSetting() = default;
};

class GRAPHKIT_API CVideoCompressor
{
public:
    CVideoCompressor() = default;
    // Deletes its settings.
    virtual ~CVideoCompressor();
    // The settings are owned.
    CVideoCompressor(const CVideoCompressor&) = delete;
    CVideoCompressor& operator=(const CVideoCompressor&) = delete;

    void SetName(const char* name) { mName = name; }
    CString& GetName() { return mName; }
    void SetInternalName(const char* name) { mInternalName = name; }
    CString& GetInternalName() { return mInternalName; }
    void SetBlockSize(unsigned short blockSize) { mBlockSize = blockSize; }

    // The compressor owns the settings added.
    void AddSetting(CVideoCompressorSetting* setting) { mSettings.Add(setting); }
    // Without deleting.
    void RemoveSetting(CVideoCompressorSetting* setting) { mSettings.Remove(setting); }
    int GetSettingCount() const { return mSettings.GetItemCount(); }
    CVideoCompressorSetting* GetSetting(int index) const
    {
        return static_cast<CVideoCompressorSetting*>(mSettings.GetAt(index));
    }

private:
    CString mName;
    CString mInternalName;
    unsigned short mBlockSize = 1;
    CPointerList mSettings;
};
