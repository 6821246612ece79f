#include "filters/common/testing/FilterTesting.h"

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "com/TaskMemory.h"
#include "dshow/Events.h"
#include "ui/WinUser.h"
#include "win32/Module.h"
#include "win32/Registry.h"
#include "win32/UserFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// fontconfig keeps caches it never frees; they are not ours to report.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace
{
class CComEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitUiApplication();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override { CoUninitialize(); }
};

const auto* sEnvironment = ::testing::AddGlobalTestEnvironment(new CComEnvironment);
} // namespace

namespace filtertesting
{
std::string MediaPath(const std::string& clip)
{
    const char* folder = std::getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + clip;
}

std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[65536];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

std::string Probe(const std::string& file, const char* kind, const char* entry, bool countPackets)
{
    std::string output = Run("ffprobe -v error -select_streams " + std::string(kind) + ":0 " +
                             (countPackets ? "-count_packets " : "") + "-show_entries stream=" + entry +
                             " -of default=nw=1:nk=1 '" + file + "'");
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::string Decoded(const std::string& file, const char* kind, const char* format)
{
    const std::string map = std::string(kind) == "v" ? "0:v:0 -f rawvideo -pix_fmt " : "0:a:0 -f ";
    return Run("ffmpeg -v error -nostdin -i '" + file + "' -map " + map + format + " -");
}

std::string TemporaryFolder()
{
    char folder[] = "/tmp/filters-test-XXXXXX";
    if (!mkdtemp(folder))
        ADD_FAILURE() << "no temporary folder";
    return folder;
}

std::vector<CLSID> NamedPages(IUnknown* object)
{
    std::vector<CLSID> named;
    ISpecifyPropertyPages* pages = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(&pages))))
        return named;
    CAUUID list{};
    EXPECT_EQ(pages->GetPages(&list), S_OK);
    named.assign(list.pElems, list.pElems + list.cElems);
    CoTaskMemFree(list.pElems);
    pages->Release();
    return named;
}

CTestPropertyPage::CTestPropertyPage(IPropertyPage* page, IUnknown* object, const char16_t* title)
    : mPage(page)
{
    Open(object, title);
}

CTestPropertyPage::CTestPropertyPage(const CLSID& clsid, IUnknown* object, const char16_t* title)
{
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mPage)), S_OK);
    Open(object, title);
}

void CTestPropertyPage::Open(IUnknown* object, const char16_t* title)
{
    if (!mPage)
        return;
    EXPECT_EQ(mPage->SetPageSite(mSite), S_OK);
    EXPECT_EQ(mPage->SetObjects(1, &object), S_OK);
    PROPPAGEINFO info{};
    EXPECT_EQ(mPage->GetPageInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.pszTitle ? info.pszTitle : u""), title);
    CoTaskMemFree(info.pszTitle);
    mFrame = CreateWindowEx(0, "STATIC", "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                            nullptr, nullptr, nullptr);
    RECT place = {0, 0, 450, 350};
    EXPECT_EQ(mPage->Activate(mFrame, &place, TRUE), S_OK);
    mDialog = GetWindow(mFrame, GW_CHILD);
    EXPECT_NE(mDialog, nullptr);
    EXPECT_EQ(mPage->IsPageDirty(), S_FALSE);
}

CTestPropertyPage::~CTestPropertyPage()
{
    if (mPage)
    {
        EXPECT_EQ(mPage->Deactivate(), S_OK);
        EXPECT_EQ(mPage->SetObjects(0, nullptr), S_OK);
        EXPECT_EQ(mPage->SetPageSite(nullptr), S_OK);
        // The page lets go of its site and its object: the frame's reference is the last.
        EXPECT_EQ(mPage->Release(), 0u);
    }
    if (mFrame)
        DestroyWindow(mFrame);
    mSite->Release();
}

std::string CTestPropertyPage::Text(int id) const
{
    char text[64] = {};
    GetDlgItemText(mDialog, id, text, sizeof(text));
    return text;
}

bool CTestPropertyPage::Visible(int id) const
{
    return IsWindowVisible(GetDlgItem(mDialog, id)) != FALSE;
}

bool CTestPropertyPage::Checked(int id) const
{
    return IsDlgButtonChecked(mDialog, id) == BST_CHECKED;
}

void CTestPropertyPage::Choose(int id, int row) const
{
    SendDlgItemMessage(mDialog, id, CB_SETCURSEL, WPARAM(row), 0);
    SendMessage(mDialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(mDialog, id)));
}

void CTestPropertyPage::Click(int id) const
{
    SendDlgItemMessage(mDialog, id, BM_CLICK, 0, 0);
}

void CTestPropertyPage::Type(int id, const char* text) const
{
    SetDlgItemText(mDialog, id, text);
}

void CTestPropertyPage::Apply() const
{
    EXPECT_EQ(mPage->IsPageDirty(), S_OK);
    EXPECT_GE(mSite->dirty, 1);
    EXPECT_EQ(mPage->Apply(), S_OK);
    EXPECT_EQ(mPage->IsPageDirty(), S_FALSE);
}

CRegistryHome::CRegistryHome() : mFolder(TemporaryFolder())
{
    ::setenv("OSTREL_HOME", mFolder.c_str(), 1);
}

CRegistryHome::~CRegistryHome()
{
    CoFreeUnusedLibraries();
    ::unsetenv("OSTREL_HOME");
    std::filesystem::remove_all(mFolder);
}

int CRegistryHome::Register(const std::string& module, bool unregister)
{
    const std::string regsvr = UUserFolders::GetProgramFolder() + "/regsvr";
    std::string path = std::string(GetProgramLibraryFolder()) + "/lib" + module + ".so";
    std::vector<char*> argv{const_cast<char*>(regsvr.c_str())};
    std::string flag = "-u";
    if (unregister)
        argv.push_back(flag.data());
    argv.push_back(path.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, regsvr.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CRegistryHome::HasClassKey(const std::string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

std::string CRegistryHome::ClassText(const std::string& key, const char* name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "<none>";
    char value[1024];
    DWORD size = sizeof(value);
    LSTATUS status = RegQueryValueExA(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS ? std::string(value) : "<none>";
}

CSourceGraph::CSourceGraph(IBaseFilter* source) : mSource(source)
{
    mSource->AddRef();
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&mGraph))))
    {
        mGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mControl));
        mGraph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&mEvents));
    }
}

CSourceGraph::~CSourceGraph()
{
    if (mControl)
    {
        mControl->Stop();
        mControl->Release();
    }
    if (mEvents)
        mEvents->Release();
    for (IPin* pin : mPins)
        pin->Release();
    if (mGraph)
        mGraph->Release();
    for (CTestSink* sink : mSinks)
        sink->Release();
    mSource->Release();
}

HRESULT CSourceGraph::Connect(const std::vector<const AM_MEDIA_TYPE*>& types)
{
    if (!mGraph || !mControl || !mEvents)
        return E_UNEXPECTED;
    HRESULT hr = mGraph->AddFilter(mSource, u"Source");
    if (FAILED(hr))
        return hr;
    for (int index = 0;; ++index)
    {
        IPin* pin = FindFilterPin(mSource, PINDIR_OUTPUT, index);
        if (!pin)
            break;
        mPins.push_back(pin);
        CTestSink* sink = CTestSink::Create();
        mSinks.push_back(sink);
        std::u16string name = u"Sink " + std::u16string(1, char16_t(u'0' + index));
        hr = mGraph->AddFilter(sink, name.c_str());
        IPin* input = SUCCEEDED(hr) ? FindFilterPin(sink, PINDIR_INPUT) : nullptr;
        if (!input)
            return FAILED(hr) ? hr : E_FAIL;
        hr = mGraph->ConnectDirect(pin, input, size_t(index) < types.size() ? types[size_t(index)] : nullptr);
        input->Release();
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

CMediaType CSourceGraph::ConnectionType(size_t index)
{
    CMediaType type;
    if (index < mPins.size())
    {
        AM_MEDIA_TYPE connected{};
        if (SUCCEEDED(mPins[index]->ConnectionMediaType(&connected)))
        {
            type = connected;
            FreeMediaType(connected);
        }
    }
    return type;
}

HRESULT CSourceGraph::RunToCompletion(DWORD milliseconds)
{
    return mGraph ? RunGraph(mGraph, milliseconds) : E_UNEXPECTED;
}

HRESULT RunGraph(IGraphBuilder* graph, DWORD milliseconds)
{
    IMediaFilter* media = nullptr;
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    if (FAILED(graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media))) ||
        FAILED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control))) ||
        FAILED(graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events))))
    {
        for (IUnknown* held : std::initializer_list<IUnknown*>{media, control, events})
            if (held)
                held->Release();
        return E_UNEXPECTED;
    }
    media->SetSyncSource(nullptr);
    media->Release();
    HRESULT result = control->Run();
    if (SUCCEEDED(result))
    {
        result = VFW_E_TIMEOUT;
        LONG code = 0;
        LONG_PTR first = 0, second = 0;
        while (SUCCEEDED(events->GetEvent(&code, &first, &second, LONG(milliseconds))))
        {
            events->FreeEventParams(code, first, second);
            if (code == EC_COMPLETE)
            {
                result = S_OK;
                break;
            }
            if (code == EC_ERRORABORT || code == EC_USERABORT)
            {
                result = FAILED(HRESULT(first)) ? HRESULT(first) : E_FAIL;
                break;
            }
        }
        control->Stop();
    }
    events->Release();
    control->Release();
    return result;
}
} // namespace filtertesting
