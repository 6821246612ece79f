/*
 * Describes, as constant data, the dialog pages and titles that the module's property pages use.
 * Control lists feed the dialog templates, and these with the strings feed one resource table,
 * which EffectfiltersResources passes to UPropertyPages together with the loading flag. Each level
 * points to the one before it, so the arrays need static storage and this order. A page class
 * names its template and title by the ids it gives its base constructor, and reaches its controls
 * by their IDC_ ids.
 */
#include "filters/effectfilters/EffectfiltersResources.h"

#include "filters/effectfilters/Resource.h"

#include "filters/common/PropertyPages.h"

#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
// Takes true arrays only: a pointer would compile too, but give its own size divided by the
// element's.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const DWORD kText = SS_LEFT | WS_VISIBLE;
// CBS_DROPDOWNLIST allows no typing, so a page only has to deal with row indexes. The heights
// given to these lists, 60 to 150 units, include the part that drops down.
const DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// No digits-only style here, because the aspect edits need a decimal point.
const DWORD kNumber = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
const DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
// WS_CHILD and DS_CONTROL let a page sit inside another dialog and join its tab order; DS_SETFONT
// says that the template carries a font size and face.
const DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;

// The output half repeats the input half 54 units lower (7 and 61, 35 and 89). The aspect labels
// have ids because the page hides them with their list and edit; -1 is for a control that needs no
// lookup.
const SDialogControl kScalingControls[] = {
    {"BUTTON", IDC_INPUT_ASPECT_BOX, "Input Aspect Ratio", 7, 7, 196, 50, kGroup, 0},
    {"BUTTON", IDC_USE_STREAM_ASPECT, "Use Input Stream Aspect Ratio Automatically", 14, 19, 180, 10,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", IDC_INPUT_ASPECT_LABEL, "Aspect Ratio", 14, 37, 50, 8, kText, 0},
    {"COMBOBOX", IDC_INPUT_ASPECT, "", 66, 35, 70, 90, kList, 0},
    {"EDIT", IDC_INPUT_ASPECT_VALUE, "", 142, 35, 40, 12, kNumber, 0},
    {"BUTTON", IDC_OUTPUT_ASPECT_BOX, "Output Aspect Ratio", 7, 61, 196, 50, kGroup, 0},
    {"BUTTON", IDC_USE_INPUT_ASPECT, "Use Input Aspect Ratio", 14, 73, 180, 10,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", IDC_OUTPUT_ASPECT_LABEL, "Aspect Ratio", 14, 91, 50, 8, kText, 0},
    {"COMBOBOX", IDC_OUTPUT_ASPECT, "", 66, 89, 70, 90, kList, 0},
    {"EDIT", IDC_OUTPUT_ASPECT_VALUE, "", 142, 89, 40, 12, kNumber, 0},
    {"STATIC", -1, "Scaling", 7, 119, 50, 8, kText, 0},
    {"COMBOBOX", IDC_SCALING, "", 66, 117, 70, 60, kList, 0},
};

const SDialogControl kMotionDetectionControls[] = {
    {"STATIC", -1, "Sensitivity", 7, 9, 60, 8, kText, 0},
    {"COMBOBOX", IDC_SENSITIVITY, "", 70, 7, 60, 120, kList, 0},
    {"STATIC", -1, "Motion Duration", 7, 27, 60, 8, kText, 0},
    {"COMBOBOX", IDC_MOTION_DURATION, "", 70, 25, 60, 60, kList, 0},
};

const SDialogControl kColorControls[] = {
    {"STATIC", -1, "Output Color", 7, 9, 50, 8, kText, 0},
    {"COMBOBOX", IDC_OUTPUT_COLOR, "", 60, 7, 80, 150, kList, 0},
};

const SDialogControl kVideoEffectControls[] = {
    {"STATIC", -1, "Video Effect", 7, 9, 60, 8, kText, 0},
    {"COMBOBOX", IDC_VIDEO_EFFECT, "", 70, 7, 70, 80, kList, 0},
    {"STATIC", -1, "Sensitivity", 7, 27, 60, 8, kText, 0},
    {"COMBOBOX", IDC_SENSITIVITY, "", 70, 25, 70, 120, kList, 0},
};

// WS_GROUP on Automatic opens the radio group and WS_GROUP on the Width label ends it, so checking
// one of the two buttons clears the other and touches nothing else.
const SDialogControl kVideoSizeControls[] = {
    {"BUTTON", -1, "Size", 7, 7, 150, 62, kGroup, 0},
    {"BUTTON", IDC_AUTOMATIC, "Automatic", 14, 19, 60, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_MANUAL, "Manual", 14, 31, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE, 0},
    {"STATIC", IDC_WIDTH_LABEL, "Width", 14, 49, 24, 8, kText | WS_GROUP, 0},
    {"EDIT", IDC_WIDTH, "", 40, 47, 36, 12, kNumber, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height", 82, 49, 24, 8, kText, 0},
    {"EDIT", IDC_HEIGHT, "", 110, 47, 36, 12, kNumber, 0},
};

// The three boxes are 34 units apart (7, 41, 75) and 30 high, so the last ends at 105 and the page
// height of 112 leaves a margin of 7.
const SDialogControl kVideoSpecifyControls[] = {
    {"BUTTON", -1, "Input", 7, 7, 200, 30, kGroup, 0},
    {"STATIC", -1, "X", 14, 20, 8, 8, kText, 0},
    {"EDIT", IDC_INPUT_X, "", 24, 18, 28, 12, kNumber, 0},
    {"STATIC", -1, "Y", 56, 20, 8, 8, kText, 0},
    {"EDIT", IDC_INPUT_Y, "", 66, 18, 28, 12, kNumber, 0},
    {"STATIC", -1, "Width", 98, 20, 22, 8, kText, 0},
    {"EDIT", IDC_INPUT_WIDTH, "", 122, 18, 28, 12, kNumber, 0},
    {"STATIC", -1, "Height", 154, 20, 22, 8, kText, 0},
    {"EDIT", IDC_INPUT_HEIGHT, "", 176, 18, 28, 12, kNumber, 0},
    {"BUTTON", -1, "Output", 7, 41, 200, 30, kGroup, 0},
    {"STATIC", -1, "X", 14, 54, 8, 8, kText, 0},
    {"EDIT", IDC_OUTPUT_X, "", 24, 52, 28, 12, kNumber, 0},
    {"STATIC", -1, "Y", 56, 54, 8, 8, kText, 0},
    {"EDIT", IDC_OUTPUT_Y, "", 66, 52, 28, 12, kNumber, 0},
    {"STATIC", -1, "Width", 98, 54, 22, 8, kText, 0},
    {"EDIT", IDC_OUTPUT_WIDTH, "", 122, 52, 28, 12, kNumber, 0},
    {"STATIC", -1, "Height", 154, 54, 22, 8, kText, 0},
    {"EDIT", IDC_OUTPUT_HEIGHT, "", 176, 52, 28, 12, kNumber, 0},
    {"BUTTON", -1, "Video", 7, 75, 200, 30, kGroup, 0},
    {"STATIC", -1, "Width", 14, 88, 22, 8, kText, 0},
    {"EDIT", IDC_VIDEO_WIDTH, "", 38, 86, 28, 12, kNumber, 0},
    {"STATIC", -1, "Height", 72, 88, 22, 8, kText, 0},
    {"EDIT", IDC_VIDEO_HEIGHT, "", 96, 86, 28, 12, kNumber, 0},
};

// A control added to a list is counted by COUNT, but the page size here has to be adapted by hand.
const SDialogTemplate kDialogs[] = {
    {IDD_SCALING, nullptr, kPage, 0, 0, 0, 210, 136, nullptr, nullptr, "", 8, "MS Sans Serif",
     kScalingControls, COUNT(kScalingControls)},
    {IDD_MOTION_DETECTION, nullptr, kPage, 0, 0, 0, 140, 44, nullptr, nullptr, "", 8, "MS Sans Serif",
     kMotionDetectionControls, COUNT(kMotionDetectionControls)},
    {IDD_COLOR, nullptr, kPage, 0, 0, 0, 150, 26, nullptr, nullptr, "", 8, "MS Sans Serif", kColorControls,
     COUNT(kColorControls)},
    {IDD_VIDEO_EFFECT, nullptr, kPage, 0, 0, 0, 150, 44, nullptr, nullptr, "", 8, "MS Sans Serif",
     kVideoEffectControls, COUNT(kVideoEffectControls)},
    {IDD_VIDEO_SIZE, nullptr, kPage, 0, 0, 0, 164, 76, nullptr, nullptr, "", 8, "MS Sans Serif",
     kVideoSizeControls, COUNT(kVideoSizeControls)},
    {IDD_VIDEO_SPECIFY, nullptr, kPage, 0, 0, 0, 214, 112, nullptr, nullptr, "", 8, "MS Sans Serif",
     kVideoSpecifyControls, COUNT(kVideoSpecifyControls)},
};

const SStringEntry kStrings[] = {
    {IDS_SCALING_TITLE, "Scaling"},
    {IDS_COLOR_TITLE, "Color"},
    {IDS_MOTION_DETECTION_TITLE, "Motion Detection"},
    {IDS_VIDEO_EFFECT_TITLE, "Video Effect"},
    {IDS_VIDEO_SIZE_TITLE, "Video Size"},
    {IDS_VIDEO_SPECIFY_TITLE, "Video Specify"},
};

// A null pointer with a count of 0 stands for a kind of resource that this module does not have.
const SResourceTable kResources = {
    "effectfilters", kDialogs, COUNT(kDialogs), nullptr, 0,       kStrings, COUNT(kStrings),
    nullptr,         0,        nullptr,         0,       nullptr, 0};

} // namespace

void CALLBACK EffectfiltersResources(BOOL loading, const CLSID*)
{
    UPropertyPages::UseResources(&kResources, loading);
}
