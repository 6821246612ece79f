#pragma once

// The output monitor of a video job: as its base, the output file's extension follows the container; and
// the Windows Media profile stays one that the codec's version has, with video (or, by the audio rule,
// with audio), else the closest in bitrate to the one it had.

#include "mediapanels/Export.h"

#include "mediamodel/VideoWriterMonitor2.h"

class CWmCodec;

class MEDIAPANELS_API CWmVideoWriterMonitor : public CVideoWriterMonitor2
{
public:
    // audioRule: the profile must have audio; else it must have video.
    explicit CWmVideoWriterMonitor(bool audioRule = false);
    CWmVideoWriterMonitor(const CWmVideoWriterMonitor&) = default;
    CWmVideoWriterMonitor& operator=(const CWmVideoWriterMonitor&) = default;
    ~CWmVideoWriterMonitor() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // The base's, then the type's Windows Media codec is bound (none for a null type); then Update.
    void SetMedia(CVideoType* outputType) override;
    // Rebinds and updates.
    void SetWmCodec(CWmCodec* codec);
    CWmCodec* GetWmCodec() const { return mWmCodec; }
    void Update();
    void UpdateProfile();

protected:
    bool mAudioRule = false;
    CWmCodec* mWmCodec = nullptr;
};
