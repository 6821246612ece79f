#pragma once

// Recording from a sound capture device into a file, the level the audio indicator draws shown in the
// task's video window while it records. It runs until its owner stops it: the device's stream does not
// end by itself, and a writer stopped before its streams end drops its file, so a stop ends the device's
// stream first and lets the writer complete what was recorded.

#include "graphkit/AudioWriterAdministrator.h"

class GRAPHKIT_API CAudioRecordingAdministrator : public CAudioWriterAdministrator
{
public:
    CAudioRecordingAdministrator() = default;
    ~CAudioRecordingAdministrator() override;

    // The device's friendly name (or a display name ending in it) and its input line.
    void SetAudioSource(const char* source) { mAudioSource = source; }
    void SetAudioConnector(const char* connector) { mAudioConnector = connector; }

    // The device with its tee and audio indicator.
    bool CreateInputFilters() override;
    // The indicator's level picture, the input stage's video pin, goes to a "Video Renderer".
    void SetupOutputFilters() override;
    // The device stops delivering and its stream ends downstream; once the writer has completed the
    // file (for at most a few seconds) the graph stops.
    bool Stop() override;

protected:
    CString mAudioSource;
    CString mAudioConnector;
};
