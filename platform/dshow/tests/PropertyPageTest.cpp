// A property page on the base classes, inside a frame of the test's: it reads its object's setting,
// shows it in its dialog, becomes dirty when the user edits it, and writes it back on Apply.

#include "com/TaskMemory.h"
#include "com/UnknownImpl.h"
#include "dshow/base/BasePropertyPage.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// {C41D8E27-6A0B-4F53-9B1E-2D7F3C85A907}
DEFINE_GUID(IID_IRateSetting, 0xC41D8E27, 0x6A0B, 0x4F53, 0x9B, 0x1E, 0x2D, 0x7F, 0x3C, 0x85, 0xA9, 0x07);
struct IRateSetting : public IUnknown
{
    STDMETHOD(SetRate)(double rate) PURE;
    STDMETHOD(GetRate)(double* rate) PURE;
};
} // namespace
DECLARE_INTERFACE_ID(IRateSetting, IID_IRateSetting);

namespace
{
const int kDialog = 102;
const int kTitle = 1;
const int kEdit = 1000;

const SDialogControl kControls[] = {
    {"STATIC", -1, "Frame Rate", 4, 6, 40, 8, 0, 0},
    {"EDIT", kEdit, "", 48, 4, 40, 12, WS_TABSTOP | ES_AUTOHSCROLL, 0},
};
const SDialogTemplate kDialogs[] = {
    {kDialog, nullptr, WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 0, 120, 24, nullptr, nullptr, "", 8,
     "MS Sans Serif", kControls, 2},
};
const SStringEntry kStrings[] = {{kTitle, "Frame Rate"}};
const SResourceTable kResources = {"dshowpagetest", kDialogs, 1,       nullptr, 0,       kStrings, 1,
                                   nullptr,         0,        nullptr, 0,       nullptr, 0};

class CRate : public CUnknownImpl<IRateSetting>
{
public:
    STDMETHODIMP SetRate(double rate) override
    {
        value = rate;
        return S_OK;
    }
    STDMETHODIMP GetRate(double* rate) override
    {
        *rate = value;
        return S_OK;
    }
    double value = 25.0;
};

class CRatePage : public CBasePropertyPage
{
public:
    CRatePage() : CBasePropertyPage("rate page", nullptr, kDialog, kTitle) { AddRef(); }

    HRESULT OnConnect(IUnknown* object) override
    {
        HRESULT hr = object->QueryInterface(IID_PPV_ARGS(&mSetting));
        if (FAILED(hr))
            return E_NOINTERFACE;
        return mSetting->GetRate(&mRate);
    }
    HRESULT OnDisconnect() override
    {
        if (!mSetting)
            return E_UNEXPECTED;
        mSetting->Release();
        mSetting = nullptr;
        return S_OK;
    }
    HRESULT OnApplyChanges() override { return mSetting->SetRate(mRate); }
    INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%.2f", mRate);
            SetDlgItemText(window, kEdit, text);
            m_bDirty = FALSE; // showing the value is no change
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE)
        {
            char text[32] = {};
            GetDlgItemText(window, kEdit, text, sizeof(text));
            double typed = std::atof(text);
            if (typed != mRate)
            {
                mRate = typed;
                SetDirty();
            }
            return TRUE;
        }
        return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
    }

private:
    IRateSetting* mSetting = nullptr;
    double mRate = 0;
};

// The frame's side: counts the status changes the page reports.
class CSite : public CUnknownImpl<IPropertyPageSite>
{
public:
    STDMETHODIMP OnStatusChange(DWORD flags) override
    {
        if (flags & PROPPAGESTATUS_DIRTY)
            ++dirty;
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
} // namespace

TEST(PropertyPage, EditsItsObjectThroughItsDialogAndAppliesOnlyWhenDirty)
{
    HINSTANCE resources = RegisterResourceModule(&kResources, FALSE);
    CBasePropertyPage::SetResourceInstance(resources);
    auto* rate = new CRate;
    auto* site = new CSite;
    auto* page = new CRatePage;
    IUnknown* object = rate;

    EXPECT_EQ(page->Apply(), E_UNEXPECTED); // nothing to apply to yet
    ASSERT_EQ(page->SetPageSite(site), S_OK);
    EXPECT_EQ(page->SetPageSite(site), E_UNEXPECTED);
    ASSERT_EQ(page->SetObjects(1, &object), S_OK);

    PROPPAGEINFO info;
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.pszTitle), u"Frame Rate");
    EXPECT_GT(info.size.cx, 0);
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);

    HWND frame = CreateWindowEx(0, "STATIC", "frame", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    RECT place = {10, 10, 250, 60};
    ASSERT_EQ(page->Activate(frame, &place, TRUE), S_OK);
    EXPECT_EQ(page->Activate(frame, &place, TRUE), E_UNEXPECTED);
    HWND dialog = GetWindow(frame, GW_CHILD);
    ASSERT_NE(dialog, nullptr);
    char shown[32] = {};
    GetDlgItemText(dialog, kEdit, shown, sizeof(shown));
    EXPECT_STREQ(shown, "25.00");
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(rate->value, 25.0);

    // The user types a new rate: the page is dirty, the frame hears of it, Apply writes it.
    SetDlgItemText(dialog, kEdit, "29.97");
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_GE(site->dirty, 1);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_DOUBLE_EQ(rate->value, 29.97);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    RECT moved = {0, 0, 200, 40};
    EXPECT_EQ(page->Move(&moved), S_OK);
    EXPECT_EQ(page->Show(7), E_INVALIDARG);
    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
    EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(page->SetPageSite(nullptr), S_OK);

    DestroyWindow(frame);
    EXPECT_EQ(page->Release(), 0u);
    EXPECT_EQ(site->Release(), 0u);
    EXPECT_EQ(rate->Release(), 0u);
    CBasePropertyPage::SetResourceInstance(nullptr);
    UnregisterResourceModule(resources);
}
