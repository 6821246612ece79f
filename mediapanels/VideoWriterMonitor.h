#pragma once

// The audio writer monitor for a flat video writer setting: an AVI output also gets a video type the
// media system knows, a Windows Media output a profile when it has none.

#include "mediapanels/AudioWriterMonitor.h"
#include "mediapanels/Export.h"

class CVideoWriterSetting;

class MEDIAPANELS_API CVideoWriterMonitor : public CAudioWriterMonitor
{
public:
    CVideoWriterMonitor() = default;
    CVideoWriterMonitor(const CVideoWriterMonitor&) = default;
    CVideoWriterMonitor& operator=(const CVideoWriterMonitor&) = default;
    ~CVideoWriterMonitor() override = default;

    // The setting must be a CVideoWriterSetting; binds, then runs the container step.
    void SetSetting(CAudioWriterSetting* setting) override;
    void SideEffectSplitterTypeChanged() override;
};
