#pragma once

// The pulse regulator's page: the frame rate, applied to the filter's settings.

#include "filters/timingfilters/PulseRegulator.h"

#include "dshow/base/BasePropertyPage.h"

class CPulseRegulatorPropertyPage : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    HRESULT OnConnect(IUnknown* object) override;
    HRESULT OnDisconnect() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CPulseRegulatorPropertyPage(LPUNKNOWN outer, HRESULT* result);

    // The rate into the edit, "%.2f".
    void ShowRate();

    IPulseRegulator* mRegulator = nullptr;
    bool mShowing = false; // the edit is being filled, which changes nothing
    double mRate = 0;
};
