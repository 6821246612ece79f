#pragma once

// CWinThread and CWinApp: the one application object of a program, its start (AfxWinMain), its message
// loop and the global helpers of the framework (AfxGetApp, AfxGetMainWnd, AfxMessageBox, the resource
// chain).

#include "ui/afx/CmdTarget.h"
#include "ui/afx/String.h"
#include "ui/Export.h"
#include "ui/WinUser.h"

class CWnd;

class UI_API CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread() = default;

    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    // The message loop until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    // The framework's pre-translation: the message's window and its parents first.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnIdle(LONG count);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

protected:
    BOOL PumpMessage();
    bool mRunning = false;
    int mExitCode = 0;

    friend class CWnd;
};

class UI_API CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)

public:
    // The object becomes the process's application (the first one made).
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The key under HKEY_CURRENT_USER\Software for the application's settings; the application's name
    // also names its per-user folder.
    void SetRegistryKey(LPCTSTR key);
    void SetRegistryKey(UINT stringId);

    // From the resource chain.
    HICON LoadIcon(UINT id) const;
    HICON LoadIcon(LPCTSTR name) const;
    HICON LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadCursor(LPCTSTR name) const;
    HCURSOR LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }

    // Kept for the programs that call them; the look is the platform's.
    BOOL Enable3dControls() { return TRUE; }
    BOOL Enable3dControlsStatic() { return TRUE; }

    // 1 shows the wait cursor (nested calls count), -1 ends one, 0 shows it again.
    void DoWaitCursor(int code);

    // The default help command: no help system here.
    afx_msg void OnHelp();
    // The exit command: the close message to the main window, which ends the program its own way.
    afx_msg void OnAppExit();

    DECLARE_MESSAGE_MAP()

private:
    CString mAppName;
    CString mExeName;
    CString mRegistryKey;
    CString mProfileName;
    int mWaitCount = 0;
    HCURSOR mWaitRestore = nullptr;
};

UI_API CWinApp* AfxGetApp();
UI_API CWinThread* AfxGetThread();
// The application's main window (its m_pMainWnd), or null.
UI_API CWnd* AfxGetMainWnd();
UI_API LPCTSTR AfxGetAppName();
UI_API HINSTANCE AfxGetInstanceHandle();
// Where the framework looks first for resources: the program's module.
UI_API HINSTANCE AfxGetResourceHandle();
UI_API void AfxSetResourceHandle(HINSTANCE instance);
// The module of the resource chain that holds the resource, else the resource handle.
UI_API HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
// A message box owned by the main window, titled with the application's name.
UI_API int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
UI_API int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = (UINT)-1);
// The framework's start: makes the window system's application, then InitInstance; Run only when that
// returned TRUE; ExitInstance either way. Programs call it from main.
UI_API int AfxWinMain(int argc, char** argv);
UI_API BOOL AfxEnableControlContainer();
// Sends the thread's pending messages to the framework's pre-translation (tool tips and the windows'
// PreTranslateMessage); installed once, on demand.
UI_API void AfxInstallToolTipFilter();
UI_API void AfxDragAcceptFiles(HWND hwnd, BOOL accept);

// Standard command ids of the framework.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_APP_EXIT 0xE141
#define ID_APP_ABOUT 0xE140
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_CONTEXT_HELP 0xE145
#define ID_HELP 0xE146
#define ID_DEFAULT_HELP 0xE147
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDW_PANE_FIRST 0xE900
