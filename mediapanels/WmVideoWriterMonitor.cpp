/*
 * Checks the codec's profile whenever the output type, the codec or the codec's version changes,
 * and replaces it when it does not fit.
 */
#include "mediapanels/WmVideoWriterMonitor.h"

#include "mediapanels/ControllerUtils.h"

#include "graphkit/DirectShowSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoType.h"
#include "mediamodel/WmCodec.h"

CWmVideoWriterMonitor::CWmVideoWriterMonitor(bool audioRule) : mAudioRule(audioRule) {}

bool CWmVideoWriterMonitor::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    // Only the bound codec's version counts; the base gets the notification in either case.
    if (code == NotifyWmCodecVersion && mWmCodec && sender == mWmCodec)
        UpdateProfile();
    return CVideoWriterMonitor2::Respond(code, sender, value1, value2);
}

void CWmVideoWriterMonitor::SetMedia(CVideoType* outputType)
{
    CVideoWriterMonitor2::SetMedia(outputType);
    SetWmCodec(outputType ? &outputType->GetWmCodec() : nullptr);
    Update();
}

void CWmVideoWriterMonitor::SetWmCodec(CWmCodec* codec)
{
    UControllerUtils::Bind(this, mWmCodec, codec);
    Update();
}

void CWmVideoWriterMonitor::Update()
{
    CVideoWriterMonitor2::Update();
    UpdateProfile();
}

void CWmVideoWriterMonitor::UpdateProfile()
{
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mWmCodec)
        return;
    const USHORT version = mWmCodec->GetVersion();
    const CString name = mWmCodec->GetProfile();
    CWmProfile* current = system->GetProfile(version, name);
    // A profile that already fits is kept, so the user's choice survives an update.
    if (current && (mAudioRule ? current->HasAudio() : current->HasVideo()))
        return;
    // The name is looked up again without the codec's version, so an old profile can still supply
    // its bitrate; an unknown name uses 131072.
    CWmProfile* named = system->GetProfile(0, name);
    ULONG bitrate = named ? named->GetBitrate() : 131072;
    CWmProfile* match = system->FindCloseMatch(version, bitrate, !mAudioRule, true);
    // Without a match the profile is emptied.
    mWmCodec->SetProfile(match ? static_cast<const char*>(match->GetName()) : "");
}
