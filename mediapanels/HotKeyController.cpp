/*
 * Keeps a hot key's modifiers and key code in step with three check boxes and a combo, in both
 * directions. The Reflect methods copy the model to a control; the Enter methods write a control
 * to the model and reflect again when the setter returns false, so that a refused value does not
 * stay on screen. Changes of the model arrive in Respond, which updates just the control
 * concerned. One key table serves to turn codes into names and names back into codes.
 */
#include "mediapanels/HotKeyController.h"

#include "mediapanels/ControllerUtils.h"

#include "mediamodel/HotKey.h"
#include "mediamodel/ModelCodes.h"

#include "corekit/StringBuffer.h"
#include "ui/afx/Controls.h"

#include <cstring>
#include <string>

// The row count must equal kKeyCodeCount: with fewer rows the rest would be zero-filled, and
// EnterKeyCode would hand their null names to strcmp. Names must stay distinct too, because the
// code is found again by its name.
const SKeyCode CHotKeyController::sKeyCodes[kKeyCodeCount] = {
    {8, "BkSp"},        {9, "Tab"},          {12, "Clear"},    {13, "Return"},     {27, "Esc"},
    {32, "Space"},      {33, "PgUp"},        {34, "PgDn"},     {35, "End"},        {36, "Home"},
    {37, "Left Arrow"}, {39, "Right Arrow"}, {38, "Up Arrow"}, {40, "Down Arrow"}, {44, "PrtScn"},
    {45, "INS"},        {46, "DEL"},         {'0', "0"},       {'1', "1"},         {'2', "2"},
    {'3', "3"},         {'4', "4"},          {'5', "5"},       {'6', "6"},         {'7', "7"},
    {'8', "8"},         {'9', "9"},          {'A', "A"},       {'B', "B"},         {'C', "C"},
    {'D', "D"},         {'E', "E"},          {'F', "F"},       {'G', "G"},         {'H', "H"},
    {'I', "I"},         {'J', "J"},          {'K', "K"},       {'L', "L"},         {'M', "M"},
    {'N', "N"},         {'O', "O"},          {'P', "P"},       {'Q', "Q"},         {'R', "R"},
    {'S', "S"},         {'T', "T"},          {'U', "U"},       {'V', "V"},         {'W', "W"},
    {'X', "X"},         {'Y', "Y"},          {'Z', "Z"},       {112, "F1"},        {113, "F2"},
    {114, "F3"},        {115, "F4"},         {116, "F5"},      {117, "F6"},        {118, "F7"},
    {119, "F8"},        {120, "F9"},         {121, "F10"},     {122, "F11"},       {123, "F12"},
};

CHotKeyController::~CHotKeyController() = default;

const char* CHotKeyController::GetKeyName(unsigned char virtualKey)
{
    // A linear search by code: 116 gives "F5", while 96 has no row and gives null, which callers
    // must test for.
    for (const SKeyCode& key : sKeyCodes)
        if (key.mVirtualKey == virtualKey)
            return key.mName;
    return nullptr;
}

void CHotKeyController::SetHotKey(CHotKey* hotKey)
{
    if (UControllerUtils::Bind(this, mHotKey, hotKey))
        Refresh();
}

void CHotKeyController::SetControls(CButton* ctl, CButton* alt, CButton* shift, CComboBox* key)
{
    mCtl = ctl;
    mAlt = alt;
    mShift = shift;
    mKeyCombo = key;
}

void CHotKeyController::PopulateKeyCodeCombo()
{
    if (!mHotKey || !mKeyCombo)
        return;
    // Emptying first keeps repeated refreshes from doubling the rows. It also drops the selection,
    // so ReflectKeyCode has to follow.
    mKeyCombo->ResetContent();
    for (const SKeyCode& key : sKeyCodes)
        mKeyCombo->AddString(key.mName);
}

void CHotKeyController::ReflectCtl()
{
    if (mHotKey)
        UControllerUtils::SetCheck(mCtl, mHotKey->GetCtl());
}

void CHotKeyController::ReflectAlt()
{
    if (mHotKey)
        UControllerUtils::SetCheck(mAlt, mHotKey->GetAlt());
}

void CHotKeyController::ReflectShift()
{
    if (mHotKey)
        UControllerUtils::SetCheck(mShift, mHotKey->GetShift());
}

void CHotKeyController::ReflectKeyCode()
{
    if (!mHotKey || !mKeyCombo)
        return;
    const char* name = GetKeyName(mHotKey->GetKeyCode());
    // The row is found by its text, so the combo's order need not match the table's. The match
    // must be exact: a prefix search for "D" in table order would stop at "DEL". An index of -1
    // clears the selection, which is how a code without a name is shown.
    mKeyCombo->SetCurSel(name ? mKeyCombo->FindStringExact(-1, name) : -1);
}

void CHotKeyController::EnterCtl()
{
    // Only BST_CHECKED counts as set; an indeterminate box would be entered as off.
    if (mHotKey && mCtl && !mHotKey->SetCtl(mCtl->GetCheck() == BST_CHECKED))
        ReflectCtl();
}

void CHotKeyController::EnterAlt()
{
    if (mHotKey && mAlt && !mHotKey->SetAlt(mAlt->GetCheck() == BST_CHECKED))
        ReflectAlt();
}

void CHotKeyController::EnterShift()
{
    if (mHotKey && mShift && !mHotKey->SetShift(mShift->GetCheck() == BST_CHECKED))
        ReflectShift();
}

void CHotKeyController::EnterKeyCode()
{
    if (!mHotKey || !mKeyCombo)
        return;
    // The selected name is turned back into its code, so "PgUp" enters 33. An accepted code
    // returns at once; a refused one, or a text that matches no row, falls through to restoring
    // the combo from the model.
    const CString name = UControllerUtils::GetSelectedText(mKeyCombo);
    for (const SKeyCode& key : sKeyCodes)
        if (std::strcmp(key.mName, name) == 0)
        {
            if (mHotKey->SetKeyCode(key.mVirtualKey))
                return;
            break;
        }
    ReflectKeyCode();
}

void CHotKeyController::Refresh()
{
    // The combo is filled before ReflectKeyCode, which can select only a row that exists.
    PopulateKeyCodeCombo();
    ReflectCtl();
    ReflectAlt();
    ReflectShift();
    ReflectKeyCode();
}

void CHotKeyController::Enable()
{
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (CWnd* control : {static_cast<CWnd*>(mCtl), static_cast<CWnd*>(mAlt), static_cast<CWnd*>(mShift),
                          static_cast<CWnd*>(mKeyCombo)})
        UControllerUtils::Enable(control, true);
    Refresh();
}

void CHotKeyController::Disable()
{
    for (CWnd* control : {static_cast<CWnd*>(mCtl), static_cast<CWnd*>(mAlt), static_cast<CWnd*>(mShift),
                          static_cast<CWnd*>(mKeyCombo)})
        UControllerUtils::Enable(control, false);
}

char* CHotKeyController::GetText(bool& /*complete*/)
{
    if (!mHotKey)
        return UStringBuffer::Text("");
    // Ctl and Shift with code 116 give "Ctl-Shift-F5"; a code missing from the table leaves the
    // text ending in "Shift-".
    std::string text;
    if (mHotKey->GetCtl())
        text += "Ctl-";
    if (mHotKey->GetAlt())
        text += "Alt-";
    if (mHotKey->GetShift())
        text += "Shift-";
    if (const char* name = GetKeyName(mHotKey->GetKeyCode()))
        text += name;
    return UStringBuffer::Text(text.c_str());
}

bool CHotKeyController::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    switch (code)
    {
        case NotifyHotKeyCtl:
            ReflectCtl();
            return true;
        case NotifyHotKeyAlt:
            ReflectAlt();
            return true;
        case NotifyHotKeyShift:
            ReflectShift();
            return true;
        case NotifyHotKeyKeyCode:
            ReflectKeyCode();
            return true;
        default:
            return CObjectController::Respond(code, sender, value1, value2);
    }
}
