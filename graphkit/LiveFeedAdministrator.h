#pragma once

// A video capture device with its sound shown in the renderers.

#include "graphkit/DirectShowAdministrator.h"

#include "ui/afx/String.h"

class GRAPHKIT_API CLiveFeedAdministrator : public CDirectShowAdministrator
{
public:
    CLiveFeedAdministrator() = default;
    ~CLiveFeedAdministrator() override;

    // Friendly names of the devices, and the sound device's input line.
    void SetVideoSource(const char* source) { mVideoSource = source; }
    void SetAudioSource(const char* source) { mAudioSource = source; }
    void SetAudioConnector(const char* connector) { mAudioConnector = connector; }

    // The devices, the sound through the tee with its level indicator.
    bool CreateInputFilters() override;
    // The plain renderers.
    bool CreateOutputFilters() override;

protected:
    CString mVideoSource;
    CString mAudioSource;
    CString mAudioConnector;
};
