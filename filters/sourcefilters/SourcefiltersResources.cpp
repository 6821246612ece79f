#include "filters/sourcefilters/SourcefiltersResources.h"

#include "filters/sourcefilters/Resource.h"

#include "filters/common/PropertyPages.h"

#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const DWORD kText = SS_LEFT | WS_VISIBLE;
const DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const SDialogControl kScreenCaptureControls[] = {
    {"STATIC", -1, "Type", 7, 9, 40, 8, kText, 0},
    {"COMBOBOX", IDC_CAPTURE_TYPE, "", 50, 7, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
     0},
    {"STATIC", -1, "X", 7, 27, 40, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_X, "", 50, 25, 40, 12, kNumber, 0},
    {"STATIC", -1, "Y", 7, 43, 40, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_Y, "", 50, 41, 40, 12, kNumber, 0},
    {"STATIC", -1, "Width", 7, 59, 40, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_WIDTH, "", 50, 57, 40, 12, kNumber, 0},
    {"STATIC", -1, "Height", 7, 75, 40, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_HEIGHT, "", 50, 73, 40, 12, kNumber, 0},
    {"BUTTON", IDC_WANT_CURSOR, "Want Cursor", 7, 91, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogTemplate kDialogs[] = {
    {IDD_SCREEN_CAPTURE, nullptr, WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 0, 150, 108, nullptr, nullptr, "",
     8, "MS Sans Serif", kScreenCaptureControls, COUNT(kScreenCaptureControls)},
};

const SStringEntry kStrings[] = {
    {IDS_SCREEN_CAPTURE_TITLE, "Screen Capture"},
};

const SResourceTable kResources = {
    "sourcefilters", kDialogs, COUNT(kDialogs), nullptr, 0,       kStrings, COUNT(kStrings),
    nullptr,         0,        nullptr,         0,       nullptr, 0};

} // namespace

void CALLBACK SourcefiltersResources(BOOL loading, const CLSID*)
{
    UPropertyPages::UseResources(&kResources, loading);
}
