#pragma once

// Dialog data exchange: DoDataExchange moves values between members and controls, to the controls
// (UpdateData(FALSE)) or from them (UpdateData(TRUE)). A value that does not parse tells the user,
// puts the focus on its control and ends the exchange: UpdateData returns FALSE.

#include "ui/afx/String.h"
#include "ui/afx/Wnd.h"
#include "ui/Export.h"
#include "win32/Types.h"

class UI_API CDataExchange
{
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control of the dialog with that id (null when the template lacks it).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange (the focus goes to the last prepared control).
    [[noreturn]] void Fail();

    struct SFailure
    {
    };
};

UI_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
UI_API void DDX_Text(CDataExchange* dx, int id, CString& value);
// LONG is int and DWORD is UINT here.
UI_API void DDX_Text(CDataExchange* dx, int id, int& value);
UI_API void DDX_Text(CDataExchange* dx, int id, UINT& value);
UI_API void DDX_Text(CDataExchange* dx, int id, short& value);
UI_API void DDX_Text(CDataExchange* dx, int id, BYTE& value);
UI_API void DDX_Text(CDataExchange* dx, int id, double& value);
UI_API void DDX_Text(CDataExchange* dx, int id, float& value);
UI_API void DDX_Check(CDataExchange* dx, int id, int& value);
// The checked button among the group that starts at id: 0 for the first, -1 for none.
UI_API void DDX_Radio(CDataExchange* dx, int id, int& value);
UI_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
UI_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
UI_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
UI_API void DDX_LBString(CDataExchange* dx, int id, CString& value);
UI_API void DDX_Slider(CDataExchange* dx, int id, int& value);
UI_API void DDX_IPAddress(CDataExchange* dx, int id, DWORD& value);
UI_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
UI_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
