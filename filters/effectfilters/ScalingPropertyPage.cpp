/*
 * Edits the input and output aspect ratios and the scaling mode through IVideoSizeSettings. Both
 * ratios use the same code: an SAspect holds the control ids and the value, ShowAspect displays
 * it, and AspectCommand handles its check box, list and edit. A ratio comes either from a fixed
 * list row or, on the last row, from typed text.
 */
#include "filters/effectfilters/ScalingPropertyPage.h"

#include "filters/effectfilters/Resource.h"
#include "filters/effectfilters/VideoSizeSettings.h"

#include "ui/WinUser.h"
#include "win32/NumberText.h"

namespace
{
// The ratios of the aspect lists' rows before "Other...".
const double kAspects[] = {0, 4.0 / 3.0, 16.0 / 9.0, 2.11, 2.35};
// Both the number of entries in kAspects and the row of "Other...". A new ratio needs an entry
// there, a text at the same place in FillControls, and this number raised.
const int kOther = 5;
} // namespace

CScalingPropertyPage::CScalingPropertyPage(LPUNKNOWN outer)
    : CSettingsPropertyPage(outer, IDD_SCALING, IDS_SCALING_TITLE, IID_IVideoSizeSettings),
      mInput{IDC_USE_STREAM_ASPECT,
             IDC_INPUT_ASPECT_LABEL,
             IDC_INPUT_ASPECT,
             IDC_INPUT_ASPECT_VALUE,
             true,
             4.0 / 3.0},
      mOutput{IDC_USE_INPUT_ASPECT,
              IDC_OUTPUT_ASPECT_LABEL,
              IDC_OUTPUT_ASPECT,
              IDC_OUTPUT_ASPECT_VALUE,
              true,
              4.0 / 3.0}
{
}

void CScalingPropertyPage::ReadSettings()
{
    auto* settings = Settings<IVideoSizeSettings>();
    settings->GetUseStreamAspectRatio(&mInput.automatic);
    settings->GetUseInputAspectRatio(&mOutput.automatic);
    settings->GetInputAspectRatio(&mInput.value);
    settings->GetOutputAspectRatio(&mOutput.value);
    settings->GetVideoScaling(&mScaling);
}

void CScalingPropertyPage::WriteSettings()
{
    auto* settings = Settings<IVideoSizeSettings>();
    // Each ratio goes out even while its automatic flag is set, so the filter also has the value
    // to use once the flag is cleared.
    settings->SetUseStreamAspectRatio(mInput.automatic);
    settings->SetInputAspectRatio(mInput.value);
    settings->SetUseInputAspectRatio(mOutput.automatic);
    settings->SetOutputAspectRatio(mOutput.value);
    settings->SetVideoScaling(mScaling);
    // The page shows what the filter kept.
    ReadSettings();
}

void CScalingPropertyPage::FillControls()
{
    for (int list : {IDC_INPUT_ASPECT, IDC_OUTPUT_ASPECT})
        AddRows(list, {"Same As Input", "4 : 3", "16 : 9", "2.11", "2.35", "Other..."});
    AddRows(IDC_SCALING, {"Scale to fit", "Pan and Scan", "Letter box"});
}

void CScalingPropertyPage::ShowAspect(const SAspect& aspect)
{
    CheckDlgButton(m_Dlg, aspect.check, aspect.automatic ? BST_CHECKED : BST_UNCHECKED);
    int row = kOther;
    // The exact comparison works for a ratio picked from the list, because the same constant was
    // stored. A typed 1.78 differs from 16.0 / 9.0 and stays on "Other...".
    for (int i = 0; i < kOther; ++i)
        if (kAspects[i] == aspect.value)
            row = i;
    SelectRow(aspect.list, row);
    if (row == kOther)
    {
        char text[32];
        UNumberText::Format(text, sizeof(text), "%.2f", aspect.value);
        SetDlgItemText(m_Dlg, aspect.edit, text);
    }
    ShowControl(aspect.label, !aspect.automatic);
    ShowControl(aspect.list, !aspect.automatic);
    // The edit needs both conditions: a ratio that is not automatic, and a value without a row of
    // its own.
    ShowControl(aspect.edit, !aspect.automatic && row == kOther);
}

void CScalingPropertyPage::ShowValues()
{
    ShowAspect(mInput);
    ShowAspect(mOutput);
    // A mode outside 0 to 2 is shown as the last row, "Letter box".
    SelectRow(IDC_SCALING, mScaling >= 0 && mScaling <= 2 ? int(mScaling) : 2);
}

bool CScalingPropertyPage::AspectCommand(SAspect& aspect, int id, int code)
{
    if (id == aspect.check && code == BN_CLICKED)
    {
        Change(aspect.automatic, IsChecked(aspect.check));
        // ShowAspect writes to the controls, which can raise notifications of their own, hence the
        // wrapper.
        Quietly([&] { ShowAspect(aspect); });
        return true;
    }
    if (id == aspect.list && code == CBN_SELCHANGE)
    {
        const int row = SelectedRow(aspect.list);
        // With no row selected (a negative index) neither branch runs: the value stays and the
        // edit is hidden below.
        if (row >= 0 && row < kOther)
            Change(aspect.value, kAspects[row]);
        else if (row == kOther)
        {
            // A typed ratio: the value as the edit shows it.
            char text[32];
            UNumberText::Format(text, sizeof(text), "%.2f", aspect.value);
            // Setting the text raises EN_CHANGE. When that comes back through Command, the edit
            // branch below stores the rounded number: 16.0 / 9.0 is shown as 1.78, and 1.78
            // becomes the value.
            SetDlgItemText(m_Dlg, aspect.edit, text);
        }
        ShowControl(aspect.edit, row == kOther);
        return true;
    }
    if (id == aspect.edit && code == EN_CHANGE)
    {
        // Only a visible edit holds the value.
        if (!aspect.automatic && SelectedRow(aspect.list) == kOther)
        {
            char text[16] = {};
            // Takes at most 15 characters and the terminator; longer text is cut.
            GetDlgItemText(m_Dlg, aspect.edit, text, sizeof(text));
            Change(aspect.value, UNumberText::Atof(text));
        }
        return true;
    }
    return false;
}

bool CScalingPropertyPage::Command(int id, int code)
{
    // The two aspects have different control ids, so at most one of the calls claims the command.
    if (AspectCommand(mInput, id, code) || AspectCommand(mOutput, id, code))
        return true;
    if (id != IDC_SCALING || code != CBN_SELCHANGE)
        return false;
    const int row = SelectedRow(IDC_SCALING);
    if (row >= 0 && row <= 2)
        Change(mScaling, TVideoScaling(row));
    return true;
}
