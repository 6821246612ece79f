/*
 * Completes a writer setting after its container changes or a new setting is bound, replacing only
 * values that are missing or unknown.
 */
#include "mediapanels/VideoWriterMonitor.h"

#include "graphkit/DirectShowSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/AudioWriterSetting.h"

void CVideoWriterMonitor::SetSetting(CAudioWriterSetting* setting)
{
    CAudioWriterMonitor::SetSetting(setting);
    SideEffectSplitterTypeChanged();
}

void CVideoWriterMonitor::SideEffectSplitterTypeChanged()
{
    // The inherited pointer has the audio type; a null or purely audio setting fails the cast and
    // is left alone.
    auto* setting = dynamic_cast<CVideoWriterSetting*>(mSetting);
    if (!setting)
        return;
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    switch (setting->GetSplitterType())
    {
        case 1:
            CorrectAudioType();
            // An empty name marks a type the system does not know; its first type then replaces
            // it.
            if (system &&
                system->GetVideoTypeName(static_cast<EVideoType>(setting->GetVideoType())).IsEmpty())
                setting->SetVideoType(system->GetVideoType(0));
            break;
        case 4:
            if (system && setting->GetProfile().IsEmpty())
                if (CWmProfile* profile = system->FindCloseMatch(0, 131072, true, true))
                    setting->SetProfile(profile->GetName());
            break;
        default:
            break;
    }
}
