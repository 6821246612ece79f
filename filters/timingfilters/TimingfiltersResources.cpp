#include "filters/timingfilters/TimingfiltersResources.h"

#include "filters/timingfilters/Resource.h"

#include "filters/common/PropertyPages.h"

#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const SDialogControl kPulseRegulatorControls[] = {
    {"STATIC", -1, "Frame Rate", 7, 9, 45, 8, SS_LEFT | WS_VISIBLE, 0},
    {"EDIT", IDC_FRAME_RATE, "", 55, 7, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", -1, "fps", 99, 9, 20, 8, SS_LEFT | WS_VISIBLE, 0},
};

const SDialogTemplate kDialogs[] = {
    {IDD_PULSE_REGULATOR, nullptr, WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 0, 130, 26, nullptr, nullptr, "",
     8, "MS Sans Serif", kPulseRegulatorControls, COUNT(kPulseRegulatorControls)},
};

const SStringEntry kStrings[] = {
    {IDS_FRAME_RATE_TITLE, "Frame Rate"},
};

const SResourceTable kResources = {
    "timingfilters", kDialogs, COUNT(kDialogs), nullptr, 0,       kStrings, COUNT(kStrings),
    nullptr,         0,        nullptr,         0,       nullptr, 0};

} // namespace

void CALLBACK TimingfiltersResources(BOOL loading, const CLSID*)
{
    UPropertyPages::UseResources(&kResources, loading);
}
