#pragma once

// A property page over one settings interface of the object it edits: the interface is held while the
// page has its object, the page's values are read from it when it connects and written to it when the
// page applies, and the controls show the values when the dialog opens and after each apply. Filling the
// controls changes nothing; a control the user changed makes the page dirty where its value differs.

#include "dshow/base/BasePropertyPage.h"

#include <initializer_list>
#include <new>

class CSettingsPropertyPage : public CBasePropertyPage
{
public:
    // The create function of a page class for the module's class factory: E_OUTOFMEMORY when the page
    // cannot be had.
    template <typename TPage>
    static CUnknown* CALLBACK Create(LPUNKNOWN outer, HRESULT* result)
    {
        auto* page = new (std::nothrow) TPage(outer);
        if (!page && result)
            *result = E_OUTOFMEMORY;
        return page;
    }

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CSettingsPropertyPage(LPUNKNOWN outer, int dialogId, int titleId, REFIID settings);

    // The page's values from the interface, and back.
    virtual void ReadSettings() = 0;
    virtual void WriteSettings() = 0;
    // The lists of the dialog, once when it opens.
    virtual void FillControls() {}
    // The values into the controls.
    virtual void ShowValues() = 0;
    // A control's notice (its id and code); true when the page handled it.
    virtual bool Command(int id, int code) = 0;

    template <typename TSettings>
    TSettings* Settings() const
    {
        return static_cast<TSettings*>(mSettings);
    }

    // Marks the page dirty when the value is new, and stores it.
    template <typename TValue>
    void Change(TValue& value, TValue changed)
    {
        if (value == changed)
            return;
        value = changed;
        SetDirty();
    }

    void AddRows(int id, std::initializer_list<const char*> rows);
    // Row -1 selects none.
    void SelectRow(int id, int row);
    int SelectedRow(int id) const;
    // The edit's signed number; false when its text is none.
    bool ReadNumber(int id, int& number) const;
    void ShowControl(int id, bool show);
    bool IsChecked(int id) const;

    // Runs the step with the controls' notices ignored: what it puts into them changes no value.
    template <typename TStep>
    void Quietly(TStep step)
    {
        const bool showing = mShowing;
        mShowing = true;
        step();
        mShowing = showing;
    }

private:
    // The values into the controls.
    void Refresh();

    IUnknown* mSettings = nullptr;
    const IID mSettingsId;
    bool mShowing = false;
};
