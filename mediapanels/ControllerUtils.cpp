/*
 * Gives panel controllers null-tolerant helpers for their controls, and turns frame rates and
 * aspect ratios into list texts and back. The two value tables feed both directions: the combos
 * are filled from them through the text functions, and a text is looked up by formatting the same
 * values again. A label changed in a text function therefore changes what is recognized when read
 * back.
 */
#include "mediapanels/ControllerUtils.h"

#include "corekit/StringBuffer.h"
#include "win32/NumberText.h"

#include <cstring>

namespace
{
const double kFrameRates[] = {12.0, 15.0, 24.0, 25.0, 29.97, 30.0, 50.0, 60.0};
const double kAspectRatios[] = {4.0 / 3.0, 16.0 / 9.0, 2.11, 2.35};

char* TwoDecimals(double value)
{
    char text[64];
    UNumberText::Format(text, sizeof(text), "%.2f", value);
    return UStringBuffer::Text(text);
}

template <size_t N>
double ValueOf(const char* text, const double (&values)[N], char* (*textOf)(double))
{
    if (!text)
        return 0.0;
    // The table is tried first because a label need not start with its value: "4 x 3 - TV" gives
    // 4/3 here, while reading its leading number would give 4. A typed "23.98" matches no entry
    // and is read as a number.
    for (double value : values)
        if (strcmp(textOf(value), text) == 0)
            return value;
    return UNumberText::Atof(text);
}
} // namespace

void UControllerUtils::Rebind(CListener* listener, CBroadcaster* from, CBroadcaster* to)
{
    if (from == to)
        return;
    // Either end may be null, so the same call also binds for the first time or unbinds.
    if (from)
        from->RemoveListener(listener);
    if (to)
        to->AddListener(listener);
}

char* UControllerUtils::GetFrameRateText(double frameRate)
{
    // The comparison is exact, so a rate that is merely close gets the plain form: 29.970001
    // becomes "29.97", without the NTSC label.
    if (frameRate == 24.0)
        return UStringBuffer::Text("24 fps - Film");
    if (frameRate == 25.0)
        return UStringBuffer::Text("25 fps - PAL");
    if (frameRate == 29.97)
        return UStringBuffer::Text("29.97 fps - NTSC");
    return TwoDecimals(frameRate);
}

char* UControllerUtils::GetAspectRatioText(double aspectRatio)
{
    if (aspectRatio == 4.0 / 3.0)
        return UStringBuffer::Text("4 x 3 - TV");
    if (aspectRatio == 16.0 / 9.0)
        return UStringBuffer::Text("16 x 9 - Wide");
    if (aspectRatio == 2.11)
        return UStringBuffer::Text("2.11");
    if (aspectRatio == 2.35)
        return UStringBuffer::Text("2.35");
    return TwoDecimals(aspectRatio);
}

double UControllerUtils::GetFrameRate(const char* text)
{
    return ValueOf(text, kFrameRates, GetFrameRateText);
}

double UControllerUtils::GetAspectRatio(const char* text)
{
    return ValueOf(text, kAspectRatios, GetAspectRatioText);
}

void UControllerUtils::PopulateFrameRateCombo(CComboBox* combo)
{
    if (!combo)
        return;
    combo->ResetContent();
    for (double value : kFrameRates)
        combo->AddString(GetFrameRateText(value));
}

void UControllerUtils::PopulateAspectRatioCombo(CComboBox* combo)
{
    if (!combo)
        return;
    combo->ResetContent();
    for (double value : kAspectRatios)
        combo->AddString(GetAspectRatioText(value));
}

void UControllerUtils::SelectOrWrite(CComboBox* combo, const char* text)
{
    if (!combo)
        return;
    int index = combo->FindStringExact(-1, text);
    if (index >= 0)
        combo->SetCurSel(index);
    else
    {
        // Clearing the selection also empties the edit field, so the text has to be written after
        // it.
        combo->SetCurSel(-1);
        combo->SetWindowText(text);
    }
}

void UControllerUtils::SelectExact(CComboBox* combo, const char* text)
{
    if (combo)
        combo->SetCurSel(combo->FindStringExact(-1, text));
}

CString UControllerUtils::GetSelectedText(CComboBox* combo)
{
    CString text;
    if (combo)
    {
        int index = combo->GetCurSel();
        if (index >= 0)
            combo->GetLBText(index, text);
    }
    return text;
}

CString UControllerUtils::GetText(CWnd* control)
{
    CString text;
    if (control)
        control->GetWindowText(text);
    return text;
}

USHORT UControllerUtils::GetSize(CWnd* control)
{
    INT value = UNumberText::Atoi(GetText(control));
    // Limited before the cast, which would otherwise wrap: "70000" gives 65535 instead of 4464,
    // and "-5" gives 0.
    return static_cast<USHORT>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}

void UControllerUtils::SetNumber(CWnd* control, int value)
{
    if (control)
        control->SetWindowText(UNumberText::FromLong(value).c_str());
}

void UControllerUtils::SetCheck(CButton* button, bool checked)
{
    if (button)
        button->SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

void UControllerUtils::Show(CWnd* control, bool shown)
{
    if (control)
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void UControllerUtils::Enable(CWnd* control, bool enabled)
{
    if (control)
        control->EnableWindow(enabled ? TRUE : FALSE);
}
