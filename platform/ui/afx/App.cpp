#include "ui/afx/App.h"

#include "ui/afx/Private.h"
#include "ui/afx/Wnd.h"
#include "ui/Resources.h"
#include "ui/user/WindowObject.h"
#include "win32/UserFolders.h"

#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace
{
CWinApp* sApp = nullptr;
HINSTANCE sResourceHandle = nullptr;
} // namespace

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return mExitCode;
}

BOOL CWinThread::OnIdle(LONG)
{
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    // The window under the message and its parents, innermost first, up to the main window.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd))
    {
        CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (m_pMainWnd && hwnd == m_pMainWnd->m_hWnd)
            break;
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    MSG msg = {};
    if (!::GetMessage(&msg, nullptr, 0, 0))
    {
        mExitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

int CWinThread::Run()
{
    mRunning = true;
    while (PumpMessage())
    {
    }
    mRunning = false;
    return ExitInstance();
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, OnHelp)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName)
{
    if (!sApp)
        sApp = this;
    if (appName)
        mAppName = appName;
    m_pszAppName = mAppName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(mAppName);
}

CWinApp::~CWinApp()
{
    if (sApp == this)
        sApp = nullptr;
}

BOOL CWinApp::InitApplication()
{
    // The program's name: given, else the program's title string, else the executable's file name.
    char path[4096] = {};
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string exe = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string("program");
    size_t slash = exe.rfind('/');
    if (slash != std::string::npos)
        exe = exe.substr(slash + 1);
    mExeName = exe.c_str();
    m_pszExeName = mExeName;
    if (mAppName.IsEmpty())
    {
        if (!mAppName.LoadString(AFX_IDS_APP_TITLE))
            mAppName = mExeName;
    }
    m_pszAppName = mAppName;
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    mRegistryKey = key;
    m_pszRegistryKey = mRegistryKey;
    mProfileName = m_pszAppName ? m_pszAppName : "";
    m_pszProfileName = mProfileName;
    UUserFolders::SetApplicationName(m_pszProfileName);
}

void CWinApp::SetRegistryKey(UINT stringId)
{
    CString key;
    key.LoadString(stringId);
    SetRegistryKey(key);
}

namespace
{

// The module with the named picture (its group first), or the resource handle when none has it.
HINSTANCE ModuleHolding(LPCTSTR name, LPCTSTR groupType, LPCTSTR type)
{
    HINSTANCE module = ::FindResourceModule(name, groupType);
    if (!module)
        module = ::FindResourceModule(name, type);
    return module ? module : AfxGetResourceHandle();
}

} // namespace

HICON CWinApp::LoadIcon(UINT id) const
{
    return LoadIcon(MAKEINTRESOURCE(id));
}

HICON CWinApp::LoadIcon(LPCTSTR name) const
{
    return ::LoadIcon(ModuleHolding(name, RT_GROUP_ICON, RT_ICON), name);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return LoadCursor(MAKEINTRESOURCE(id));
}

HCURSOR CWinApp::LoadCursor(LPCTSTR name) const
{
    return ::LoadCursor(ModuleHolding(name, RT_GROUP_CURSOR, RT_CURSOR), name);
}

void CWinApp::DoWaitCursor(int code)
{
    if (code > 0)
    {
        HCURSOR previous = ::SetCursor(AfxStandardCursor(IDC_WAIT));
        if (mWaitCount++ == 0)
            mWaitRestore = previous;
    }
    else if (code < 0)
    {
        if (mWaitCount > 0 && --mWaitCount == 0)
        {
            ::SetCursor(mWaitRestore ? mWaitRestore : AfxStandardCursor(IDC_ARROW));
            mWaitRestore = nullptr;
        }
    }
    else if (mWaitCount > 0)
        ::SetCursor(AfxStandardCursor(IDC_WAIT));
}

void CWinApp::OnHelp() {}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
    else
        ::SetCursor(AfxStandardCursor(IDC_WAIT));
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
    else
        ::SetCursor(AfxStandardCursor(IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}

HCURSOR AfxStandardCursor(LPCTSTR id)
{
    static std::mutex lock;
    static auto* cursors = new std::map<LPCTSTR, HCURSOR>;
    std::lock_guard<std::mutex> guard(lock);
    HCURSOR& cursor = (*cursors)[id];
    if (!cursor)
        cursor = ::LoadCursor(nullptr, id);
    return cursor;
}

CWinApp* AfxGetApp()
{
    return sApp;
}

CWinThread* AfxGetThread()
{
    return sApp;
}

CWnd* AfxGetMainWnd()
{
    return sApp ? sApp->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName()
{
    return sApp && sApp->m_pszAppName ? sApp->m_pszAppName : "";
}

HINSTANCE AfxGetInstanceHandle()
{
    return sApp && sApp->m_hInstance ? sApp->m_hInstance : AfxGetResourceHandle();
}

HINSTANCE AfxGetResourceHandle()
{
    return sResourceHandle ? sResourceHandle : ::GetProgramResourceModule();
}

void AfxSetResourceHandle(HINSTANCE instance)
{
    sResourceHandle = instance;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type)
{
    HINSTANCE module = ::FindResourceModule(name, type);
    return module ? module : AfxGetResourceHandle();
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    HWND owner = main && main->m_hWnd && ::IsWindow(main->m_hWnd) ? main->m_hWnd : nullptr;
    if (owner && !::IsWindowEnabled(owner))
    {
        // A modal dialog runs above the main window: the active one owns the box.
        HWND active = ::GetActiveWindow();
        if (active)
            owner = active;
    }
    return ::MessageBox(owner, text ? text : "", AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text, type, helpId == static_cast<UINT>(-1) ? textId : helpId);
}

BOOL AfxEnableControlContainer()
{
    return TRUE;
}

int AfxWinMain(int argc, char** argv)
{
    ::InitUiApplication(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    if (!app->m_hInstance)
        app->m_hInstance = ::GetProgramResourceModule();
    if (!app->InitApplication())
        return app->ExitInstance();
    if (!app->InitInstance())
    {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
