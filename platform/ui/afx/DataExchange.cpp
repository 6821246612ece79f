/*
 * Copies values between dialog controls and variables, in the direction m_bSaveAndValidate gives:
 * TRUE reads the controls, FALSE fills them. A DDX function looks up its control through the
 * CDataExchange, which remembers it as the last one, and does nothing if the dialog has no such
 * control. The DDV checks and Fail act on that remembered control, so a DDV call must come right
 * after the DDX call for the same value. Numbers are parsed in full before the variable is
 * written, and bad input shows a message and throws through Fail, which skips the rest of the
 * exchange.
 */
#include "ui/afx/DataExchange.h"

#include "ui/afx/App.h"
#include "ui/afx/Controls.h"
#include "ui/CommCtrl.h"
#include "win32/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

// Also remembers a null result, so a missing control never leaves Fail pointing at the one before
// it.
HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only when reading from the controls; in an edit control the whole text is
    // selected so that typing replaces it.
    if (m_bSaveAndValidate && m_hWndLastControl)
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Leaves through an exception, so variables exchanged earlier keep their new values and later
    // ones stay untouched.
    throw SFailure();
}

namespace
{
CString TextOf(HWND control)
{
    CString text;
    if (control)
        CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// A whole integer (surrounding blanks allowed) within [minimum, maximum].
bool ParseInteger(const CString& text, long long minimum, long long maximum, long long& value)
{
    const char* begin = text;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(begin, &end, 10);
    // Without digits end stays at begin; a number beyond long long sets errno, which is why it is
    // cleared first.
    if (end == begin || errno == ERANGE)
        return false;
    // strtoll skips leading blanks but not trailing ones: "12 " ends at the null and passes, "12
    // 3" stops at the 3 and fails.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    if (parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long maximum, unsigned long long& value)
{
    CString trimmed(text);
    trimmed.Trim();
    // strtoull accepts a minus sign and wraps, turning -1 into the largest value, so the sign is
    // refused here.
    if (trimmed.IsEmpty() || trimmed[0] == '-')
        return false;
    const char* begin = trimmed;
    char* end = nullptr;
    errno = 0;
    unsigned long long parsed = std::strtoull(begin, &end, 10);
    if (end == begin || *end || errno == ERANGE || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

template <typename T>
void ExchangeSigned(CDataExchange* dx, int id, T& value, const char* failText)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
    {
        long long parsed = 0;
        // The limits of T are the accepted range: 40000 fails for a short, and the cast below
        // cannot change the number.
        if (!ParseInteger(TextOf(control), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                          parsed))
        {
            AfxMessageBox(failText, MB_ICONEXCLAMATION);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    }
    else
        ::SetWindowText(control, UNumberText::ToText("%lld", static_cast<long long>(value)).c_str());
}

template <typename T>
void ExchangeUnsigned(CDataExchange* dx, int id, T& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
    {
        unsigned long long parsed = 0;
        if (!ParseUnsigned(TextOf(control), std::numeric_limits<T>::max(), parsed))
        {
            AfxMessageBox("Please enter a positive integer.", MB_ICONEXCLAMATION);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    }
    else
        ::SetWindowText(control, UNumberText::ToText("%llu", static_cast<unsigned long long>(value)).c_str());
}

template <typename T>
void ExchangeFloat(CDataExchange* dx, int id, T& value, int digits)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
    {
        CString text = TextOf(control);
        text.Trim();
        char* end = nullptr;
        double parsed = UNumberText::Strtod(text, &end);
        // After the trim the parse must reach the terminator, so "1.5x" fails, as do infinities
        // and NaN.
        if (text.IsEmpty() || !end || *end || !std::isfinite(parsed))
        {
            AfxMessageBox("Please enter a number.", MB_ICONEXCLAMATION);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    }
    else
        ::SetWindowText(control, UNumberText::ToText("%.*g", digits, static_cast<double>(value)).c_str());
}
} // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // The exchange can run many times for one dialog; a control already attached must not be
    // subclassed again.
    if (control.m_hWnd)
        return;
    HWND item = dx->PrepareCtrl(id);
    if (item)
        control.SubclassWindow(item);
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = TextOf(control);
    else
        ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    ExchangeSigned(dx, id, value, "Please enter an integer.");
}
void DDX_Text(CDataExchange* dx, int id, short& value)
{
    ExchangeSigned(dx, id, value, "Please enter an integer between -32768 and 32767.");
}
void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    ExchangeUnsigned(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value)
{
    ExchangeUnsigned(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, double& value)
{
    ExchangeFloat(dx, id, value, 15);
}
void DDX_Text(CDataExchange* dx, int id, float& value)
{
    // 0.1f widened to double is about 0.100000001490116; 6 significant digits show it as 0.1.
    ExchangeFloat(dx, id, value, 6);
}

// Uses the button states 0 unchecked, 1 checked and 2 indeterminate; any other value, such as 5,
// is written as 0.
void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value >= 0 && value <= 2 ? value : 0), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group runs from the first button to the next control with WS_GROUP.
    int index = 0;
    // The style is tested after the move, so WS_GROUP on the first button does not end the loop.
    // When filling, value 1 checks the second button and clears the others, and -1 clears them
    // all.
    do
    {
        if (dx->m_bSaveAndValidate)
        {
            if (::SendMessage(control, BM_GETCHECK, 0, 0) != 0)
                value = index;
        }
        else
            ::SendMessage(control, BM_SETCHECK, index == value, 0);
        ++index;
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control && !(::GetWindowLong(control, GWL_STYLE) & WS_GROUP));
}

// No selection reads as CB_ERR, which is -1, and writing -1 clears the selection, so the value
// survives a round trip.
void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// When filling, CB_SELECTSTRING searches from the top for an item that begins with value, ignoring
// case; without a match value is set as the window text instead.
void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
    {
        // The selected item's text, or the edit text of a combo box that has one.
        int selected = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
        // Both bits are compared because CBS_DROPDOWNLIST is CBS_SIMPLE and CBS_DROPDOWN combined;
        // testing a single bit would match another kind too.
        if (selected != CB_ERR && (::GetWindowLong(control, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST)
            static_cast<CComboBox*>(CWnd::FromHandle(control))->GetLBText(selected, value);
        else
            value = TextOf(control);
    }
    else if (::SendMessage(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR)
        ::SetWindowText(control, value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
    {
        int selected = static_cast<int>(::SendMessage(control, LB_GETCURSEL, 0, 0));
        // LB_ERR means nothing is selected, and is no valid index for GetText.
        if (selected == LB_ERR)
            value.Empty();
        else
            static_cast<CListBox*>(CWnd::FromHandle(control))->GetText(selected, value);
    }
    else
        ::SendMessage(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, TBM_GETPOS, 0, 0));
    else
        ::SendMessage(control, TBM_SETPOS, TRUE, value);
}

// The address is one 32-bit number with the first field in the highest byte.
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        ::SendMessage(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
    else
        ::SendMessage(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
}

// When filling, the limit is given to the edit control so that typing stops at count; when
// reading, a length of count passes and count + 1 fails.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count)
{
    if (dx->m_bSaveAndValidate && value.GetLength() > count)
    {
        CString message;
        message.Format("Enter no more than %d characters.", count);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        dx->Fail();
    }
    else if (!dx->m_bSaveAndValidate && dx->m_hWndLastControl && dx->m_bEditLastControl)
        ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
}

// Both bounds are allowed. The check runs after the DDX call has stored the value, so a variable
// out of range keeps that value when Fail throws.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum)
{
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum))
    {
        CString message;
        message.Format("Please enter an integer between %d and %d.", minimum, maximum);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
