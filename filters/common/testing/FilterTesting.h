#pragma once

// What the filter modules' tests share. Each test program runs with COM joined on its main thread (the
// UI thread of graph notices). Media come from scripts/make-test-media (FELDANA_TEST_MEDIA).

#include "com/OleCtl.h"
#include "com/UnknownImpl.h"
#include "dshow/testing/FilterHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace filtertesting
{
// A clip of the test media.
std::string MediaPath(const std::string& clip);
// The command's standard output; fails the test when it does not exit with 0.
std::string Run(const std::string& command);
// One entry of ffprobe's first stream of a kind ("v", "a") of a file, as text.
std::string Probe(const std::string& file, const char* kind, const char* entry, bool countPackets = false);
// The first stream of a kind as ffmpeg decodes it: raw video of the pixel format, or 16-bit PCM.
std::string Decoded(const std::string& file, const char* kind, const char* format);

// A temporary class registry (OSTREL_HOME) for one test, removed afterwards.
class CRegistryHome
{
public:
    CRegistryHome();
    ~CRegistryHome();
    CRegistryHome(const CRegistryHome&) = delete;
    CRegistryHome& operator=(const CRegistryHome&) = delete;

    const std::string& Folder() const { return mFolder; }
    // regsvr's exit status for the module of the program's library folder (libname.so); -u unregisters.
    int Register(const std::string& module, bool unregister = false);
    // A registry text value under HKEY_CLASSES_ROOT, or "<none>".
    std::string ClassText(const std::string& key, const char* name = nullptr);
    bool HasClassKey(const std::string& key);

private:
    std::string mFolder;
};

// The frame's side of a property page: counts the changes the page reports.
class CTestPageSite : public CUnknownImpl<IPropertyPageSite>
{
public:
    STDMETHODIMP OnStatusChange(DWORD flags) override
    {
        dirty += (flags & PROPPAGESTATUS_DIRTY) != 0;
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* locale) override
    {
        *locale = 0;
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

    int dirty = 0;
};

// The pages the object names through ISpecifyPropertyPages, in order; none without the interface.
std::vector<CLSID> NamedPages(IUnknown* object);

// A property page as a property frame uses it: given its site and its object, its title checked, open as
// a dialog in a frame window of its own; what the user does to its controls; closed at the end.
class CTestPropertyPage
{
public:
    // Takes the page's reference.
    CTestPropertyPage(IPropertyPage* page, IUnknown* object, const char16_t* title);
    // The page created by its identifier, as a frame creates it.
    CTestPropertyPage(const CLSID& clsid, IUnknown* object, const char16_t* title);
    ~CTestPropertyPage();
    CTestPropertyPage(const CTestPropertyPage&) = delete;
    CTestPropertyPage& operator=(const CTestPropertyPage&) = delete;

    IPropertyPage* Page() const { return mPage; }
    // The changes the page reported to its site.
    int Changes() const { return mSite->dirty; }

    std::string Text(int id) const;
    bool Visible(int id) const;
    bool Checked(int id) const;

    // A row chosen in a combo box.
    void Choose(int id, int row) const;
    void Click(int id) const;
    void Type(int id, const char* text) const;
    // Applies the changes, which made the page dirty and told the site; the page is clean after.
    void Apply() const;

private:
    void Open(IUnknown* object, const char16_t* title);

    IPropertyPage* mPage = nullptr;
    CTestPageSite* mSite = new CTestPageSite;
    HWND mFrame = nullptr;
    HWND mDialog = nullptr;
};

// A new empty folder under /tmp (the caller removes it).
std::string TemporaryFolder();

// Runs the graph without a clock until EC_COMPLETE (an error event or the time-out ends it with that error),
// then stops it.
HRESULT RunGraph(IGraphBuilder* graph, DWORD milliseconds);

// A source filter in a graph of its own with a test sink on each of its output pins, run without a clock.
class CSourceGraph
{
public:
    explicit CSourceGraph(IBaseFilter* source);
    ~CSourceGraph();
    CSourceGraph(const CSourceGraph&) = delete;
    CSourceGraph& operator=(const CSourceGraph&) = delete;

    // Connects each output pin to a sink of its own (the type given for that pin, or negotiated).
    HRESULT Connect(const std::vector<const AM_MEDIA_TYPE*>& types = {});
    // Runs until EC_COMPLETE (an error event or the time-out ends it with that error), then stops.
    HRESULT RunToCompletion(DWORD milliseconds);
    IMediaControl* Control() { return mControl; }
    // The sink of the index-th output pin.
    CTestSink* Sink(size_t index) { return index < mSinks.size() ? mSinks[index] : nullptr; }
    // The type the index-th pin connected with.
    CMediaType ConnectionType(size_t index);

private:
    IBaseFilter* mSource;
    IGraphBuilder* mGraph = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;
    std::vector<CTestSink*> mSinks;
    std::vector<IPin*> mPins;
};
} // namespace filtertesting
