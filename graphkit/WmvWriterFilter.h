#pragma once

// The WM ASF Writer as the "WMV Writer": told its file, then configured with a Windows Media profile of
// the media system (the named one, or the one whose bitrate is nearest the wanted among those with the
// wanted streams). Its "Video" and "Audio" inputs are those the profile makes.

#include "graphkit/FileSinkFilter.h"

struct IConfigAsfWriter;

class GRAPHKIT_API CWmvWriterFilter : public CFileSinkFilter
{
public:
    CWmvWriterFilter(CDirectShowGraph* graph, const char* name);
    ~CWmvWriterFilter() override;

    void SetVideo(bool include) { mIncludeVideo = include; }
    void SetAudio(bool include) { mIncludeAudio = include; }
    void SetProfile(const char* name) { mProfileName = name; }

    // The file name first, then the profile.
    bool Create() override;
    void Release() override;
    // A named profile is used with only the streams included: a copy of it without the video, or without
    // the sound, when one of them is not.
    virtual bool Configure();

    CFilterPin* GetVideoPin() const { return mVideoPin; }
    CFilterPin* GetAudioPin() const { return mAudioPin; }

protected:
    IConfigAsfWriter* mWriterConfig = nullptr;
    CFilterPin* mVideoPin;
    CFilterPin* mAudioPin;
    bool mIncludeVideo = true;
    bool mIncludeAudio = true;
    ULONG mWantedBitrate = 65536;
    CString mProfileName;
};
