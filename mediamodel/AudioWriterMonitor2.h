#pragma once

// Keeps an output type's audio codec in line with its container.

#include "mediamodel/AudioCodec.h"
#include "mediamodel/VideoType.h"

#include "corekit/Listener.h"

class MEDIAMODEL_API CAudioWriterMonitor2 : public CListener
{
public:
    CAudioWriterMonitor2() = default;
    // A copy watches what the other does.
    CAudioWriterMonitor2(const CAudioWriterMonitor2& other) = default;
    CAudioWriterMonitor2& operator=(const CAudioWriterMonitor2& other) = default;
    ~CAudioWriterMonitor2() override = default;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    // NotifyMediaInfoSplitterType from the watched output type: UpdateAudioType.
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // Watches the output type and its audio codec, then updates.
    virtual void SetVideoType(CVideoType* outputType);

    void SetAudioCodec(CAudioCodec* codec);
    void Update();
    // The codec's own audio type by container: MP3 for MP3 (and for AVI in place of OGG Vorbis), WM Audio
    // V2 for Windows Media, PCM for WAV, OGG Vorbis for OGG; nothing for other containers.
    void UpdateAudioType();

protected:
    CVideoType* mOutputType = nullptr;
    CAudioCodec* mAudioCodec = nullptr;
};
