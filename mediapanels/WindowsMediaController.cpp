/*
 * Moves the format version and profile between a codec and two combos. The Enter methods write the
 * user's choice to the codec, and the codec's notifications come back through Respond to the
 * Reflect methods. The profile list depends on the version, so reflecting a version refills that
 * list and then reflects the profile. The prompt and the stepping take their names from the
 * profile combo, so they offer just what the version and mode let into it.
 */
#include "mediapanels/WindowsMediaController.h"

#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "graphkit/DirectShowSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/WmCodec.h"
#include "uikit/Selector.h"
#include "win32/NumberText.h"

#include <cstring>

CWindowsMediaController::CWindowsMediaController(bool audioMode) : mAudioMode(audioMode) {}

bool CWindowsMediaController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyWmCodecVersion:
            ReflectVersion();
            return true;
        case NotifyWmCodecProfile:
            ReflectProfile();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}

void CWindowsMediaController::Refresh()
{
    PopulateVersionCombo();
    // The version's reflection fills the profile list and reflects the profile.
    ReflectVersion();
}

char* CWindowsMediaController::GetText(bool&)
{
    return UStringBuffer::Text(mWmCodec ? static_cast<const char*>(mWmCodec->GetProfile()) : "");
}

void CWindowsMediaController::SetWmCodec(CWmCodec* codec)
{
    if (UControllerUtils::Bind(this, mWmCodec, codec))
        Refresh();
}

void CWindowsMediaController::SetControls(CComboBox* versionCombo, CComboBox* profileCombo)
{
    // Only stored; Refresh has to be called afterwards to fill the combos.
    mVersionCombo = versionCombo;
    mProfileCombo = profileCombo;
}

void CWindowsMediaController::SetProfileControls(CStatic* profileName, CButton* selectButton,
                                                 CButton* previousButton, CButton* nextButton)
{
    mProfileName = profileName;
    mSelectButton = selectButton;
    mPreviousButton = previousButton;
    mNextButton = nextButton;
}

void CWindowsMediaController::PopulateVersionCombo()
{
    if (!mVersionCombo)
        return;
    mVersionCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    // The list is cleared before this test, so without a media system it ends up empty and not
    // stale.
    if (!system)
        return;
    // The versions tried are single digits, which keeps the prefix search in ReflectVersion exact:
    // "1" could otherwise also find "10".
    for (unsigned short version = 1; version <= 9; ++version)
        if (system->HasProfile(version))
            mVersionCombo->AddString(UNumberText::FromLong(version).c_str());
}

void CWindowsMediaController::PopulateProfileCombo()
{
    if (!mProfileCombo)
        return;
    mProfileCombo->ResetContent();
    CDirectShowSystem* system = CDirectShowSystem::sSystem;
    if (!system || !mWmCodec)
        return;
    for (int i = 0; i < system->GetProfileCount(); ++i)
    {
        CWmProfile* profile = system->GetProfile(i);
        // With mAudioMode true the last test keeps profiles whose HasVideo is false, and the
        // reverse with it false.
        if (profile && profile->GetVersion() == mWmCodec->GetVersion() && profile->HasAudio() &&
            profile->HasVideo() != mAudioMode)
            mProfileCombo->AddString(profile->GetName());
    }
}

void CWindowsMediaController::ReflectVersion()
{
    if (!mWmCodec)
        return;
    if (mVersionCombo)
    {
        // The entry that begins with the version's number.
        std::string version = UNumberText::FromLong(mWmCodec->GetVersion());
        mVersionCombo->SetCurSel(mVersionCombo->FindString(-1, version.c_str()));
    }
    // Needed even without a version combo, since the profiles listed must belong to the codec's
    // present version. Refilling drops the selection, so the profile is reflected last.
    PopulateProfileCombo();
    ReflectProfile();
}

void CWindowsMediaController::ReflectProfile()
{
    if (!mWmCodec)
        return;
    const char* profile = mWmCodec->GetProfile();
    // The whole name has to match, because one profile's name may begin with another's. A profile
    // that is not listed gives -1 and clears the selection, while the name label still shows it.
    if (mProfileCombo)
        mProfileCombo->SetCurSel(mProfileCombo->FindStringExact(-1, profile));
    if (mProfileName)
        mProfileName->SetWindowText(profile);
}

void CWindowsMediaController::EnterVersion()
{
    if (!mWmCodec || !mVersionCombo)
        return;
    INT version = UNumberText::Atoi(UControllerUtils::GetSelectedText(mVersionCombo));
    // When the codec does not take the version, the combo is set back to the one it holds.
    if (!mWmCodec->SetVersion(static_cast<USHORT>(version)))
        ReflectVersion();
}

void CWindowsMediaController::EnterProfile()
{
    if (!mWmCodec || !mProfileCombo)
        return;
    if (!mWmCodec->SetProfile(UControllerUtils::GetSelectedText(mProfileCombo)))
        ReflectProfile();
}

void CWindowsMediaController::PromptProfile()
{
    if (!mWmCodec || !mProfileCombo)
        return;
    CSelector selector;
    selector.SetTitle("Select Windows Media Profile");
    selector.SetPromptText("Please select a Windows Media profile from the list:");
    const CString current = mWmCodec->GetProfile();
    for (int i = 0; i < mProfileCombo->GetCount(); ++i)
    {
        CString name;
        mProfileCombo->GetLBText(i, name);
        selector.AddSelection(name, name == current);
    }
    // Here the combo was not touched by the user, so it has to be moved after a success;
    // EnterProfile reflects only after a failure, to undo the user's selection.
    if (selector.Prompt() && mWmCodec->SetProfile(selector.GetResponseText()))
        ReflectProfile();
}

void CWindowsMediaController::SelectProfile(int index)
{
    // This range test also ends the stepping: with three entries and the last selected,
    // NextProfile asks for index 3 and nothing happens.
    if (!mWmCodec || !mProfileCombo || index < 0 || index >= mProfileCombo->GetCount())
        return;
    CString name;
    mProfileCombo->GetLBText(index, name);
    if (mWmCodec->SetProfile(name))
        ReflectProfile();
}

void CWindowsMediaController::PreviousProfile()
{
    // Above 0 excludes both the first entry, which has none before it, and -1 for no selection.
    if (mProfileCombo && mProfileCombo->GetCurSel() > 0)
        SelectProfile(mProfileCombo->GetCurSel() - 1);
}

void CWindowsMediaController::NextProfile()
{
    // Without this test no selection, -1, would become index 0 and choose the first profile.
    if (mProfileCombo && mProfileCombo->GetCurSel() >= 0)
        SelectProfile(mProfileCombo->GetCurSel() + 1);
}
