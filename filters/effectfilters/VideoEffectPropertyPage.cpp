/*
 * Edits the effect and the sensitivity through IVideoEffectSettings. Effects are stored as codes
 * but shown as rows, with kEffects translating both ways: ShowValues searches it for the code, and
 * Command indexes it with the row.
 */
#include "filters/effectfilters/VideoEffectPropertyPage.h"

#include "filters/effectfilters/Resource.h"
#include "filters/effectfilters/VideoEffectSettings.h"

#include "ui/WinUser.h"

#include <iterator>

namespace
{
// The effect list's rows, in order.
const int kEffects[] = {0, 100, 101, 201, 200};
} // namespace

CVideoEffectPropertyPage::CVideoEffectPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_VIDEO_EFFECT, IDS_VIDEO_EFFECT_TITLE, IID_IVideoEffectSettings)
{
}

void CVideoEffectPropertyPage::ReadSettings()
{
    Settings<IVideoEffectSettings>()->GetVideoEffect(&mEffect);
    Settings<IVideoEffectSettings>()->GetSensitivity(&mSensitivity);
}

void CVideoEffectPropertyPage::WriteSettings()
{
    Settings<IVideoEffectSettings>()->SetVideoEffect(mEffect);
    Settings<IVideoEffectSettings>()->SetSensitivity(mSensitivity);
}

void CVideoEffectPropertyPage::FillControls()
{
    // The texts must stay in the order of kEffects: "Sculpture" is row 3 and code 201, "Line Art"
    // row 4 and code 200.
    AddRows(IDC_VIDEO_EFFECT, {"None", "Grey Scale", "Sepia", "Sculpture", "Line Art"});
    AddRows(IDC_SENSITIVITY, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
}

void CVideoEffectPropertyPage::ShowValues()
{
    // Stays -1 if the filter reports a code that is not in the table, so no effect is shown as
    // chosen.
    int row = -1;
    for (int i = 0; i < int(std::size(kEffects)); ++i)
        if (kEffects[i] == mEffect)
            row = i;
    SelectRow(IDC_VIDEO_EFFECT, row);
    SelectRow(IDC_SENSITIVITY, mSensitivity >= 1 && mSensitivity <= 10 ? mSensitivity - 1 : -1);
}

bool CVideoEffectPropertyPage::Command(int id, int code)
{
    if (code != CBN_SELCHANGE || (id != IDC_VIDEO_EFFECT && id != IDC_SENSITIVITY))
        return false;
    const int row = SelectedRow(id);
    // The bound keeps a negative index, meaning no selection, from reaching the array.
    if (id == IDC_VIDEO_EFFECT && row >= 0 && row < int(std::size(kEffects)))
        Change(mEffect, kEffects[row]);
    if (id == IDC_SENSITIVITY && row >= 0 && row < 10)
        Change(mSensitivity, static_cast<unsigned char>(row + 1));
    // The command counts as handled even if no row was selected.
    return true;
}
