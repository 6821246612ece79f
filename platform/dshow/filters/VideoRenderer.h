#pragma once

// The Video Renderer (CLSID_VideoRenderer). It presents each picture at its time on the graph's clock in
// a window of its own, made a child of the window IVideoWindow::put_Owner gives (on the UI thread, as
// window calls are). The streaming thread never touches the window: it converts the picture into a
// surface that the window shares and posts the window a message; the window paints the surface on the
// UI thread. Paused, the first picture is shown at once, and the pause completes with it. IBasicVideo
// gives the picture's sizes and source and destination rectangles, and the current image.
//
// With FELDANA_RENDER_NOTHING set in the environment the renderer still takes every picture at its time
// but draws none (tests and benchmarks). Internal to the dshow library.

#include "dshow/base/BaseRenderer.h"
#include "dshow/Control.h"
#include "dshow/filters/NoTypeInfo.h"
#include "ui/WinUser.h"

#include <memory>
#include <mutex>
#include <vector>

struct SwsContext;
struct SVideoSurface;

class CVideoRenderer : public CBaseRenderer, public CNoTypeInfo<IVideoWindow>, public CNoTypeInfo<IBasicVideo>
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);
    ~CVideoRenderer() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // IVideoWindow. Calls that change the window come from the UI thread.
    STDMETHODIMP put_Caption(BSTR caption) override;
    STDMETHODIMP get_Caption(BSTR* caption) override;
    STDMETHODIMP put_WindowStyle(LONG style) override;
    STDMETHODIMP get_WindowStyle(LONG* style) override;
    STDMETHODIMP put_WindowStyleEx(LONG style) override;
    STDMETHODIMP get_WindowStyleEx(LONG* style) override;
    STDMETHODIMP put_AutoShow(LONG autoShow) override;
    STDMETHODIMP get_AutoShow(LONG* autoShow) override;
    STDMETHODIMP put_WindowState(LONG state) override;
    STDMETHODIMP get_WindowState(LONG* state) override;
    STDMETHODIMP put_BackgroundPalette(LONG backgroundPalette) override;
    STDMETHODIMP get_BackgroundPalette(LONG* backgroundPalette) override;
    STDMETHODIMP put_Visible(LONG visible) override;
    STDMETHODIMP get_Visible(LONG* visible) override;
    STDMETHODIMP put_Left(LONG left) override;
    STDMETHODIMP get_Left(LONG* left) override;
    STDMETHODIMP put_Width(LONG width) override;
    STDMETHODIMP get_Width(LONG* width) override;
    STDMETHODIMP put_Top(LONG top) override;
    STDMETHODIMP get_Top(LONG* top) override;
    STDMETHODIMP put_Height(LONG height) override;
    STDMETHODIMP get_Height(LONG* height) override;
    STDMETHODIMP put_Owner(OAHWND owner) override;
    STDMETHODIMP get_Owner(OAHWND* owner) override;
    STDMETHODIMP put_MessageDrain(OAHWND drain) override;
    STDMETHODIMP get_MessageDrain(OAHWND* drain) override;
    STDMETHODIMP get_BorderColor(LONG* color) override;
    STDMETHODIMP put_BorderColor(LONG color) override;
    STDMETHODIMP get_FullScreenMode(LONG* fullScreen) override;
    STDMETHODIMP put_FullScreenMode(LONG fullScreen) override;
    STDMETHODIMP SetWindowForeground(LONG focus) override;
    STDMETHODIMP NotifyOwnerMessage(OAHWND window, LONG message, LONG_PTR wParam, LONG_PTR lParam) override;
    STDMETHODIMP SetWindowPosition(LONG left, LONG top, LONG width, LONG height) override;
    STDMETHODIMP GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    STDMETHODIMP GetMinIdealImageSize(LONG* width, LONG* height) override;
    STDMETHODIMP GetMaxIdealImageSize(LONG* width, LONG* height) override;
    STDMETHODIMP GetRestorePosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    STDMETHODIMP HideCursor(LONG hide) override;
    STDMETHODIMP IsCursorHidden(LONG* hidden) override;

    // IBasicVideo. VFW_E_NOT_CONNECTED for the picture's facts before the input is connected.
    STDMETHODIMP get_AvgTimePerFrame(REFTIME* time) override;
    STDMETHODIMP get_BitRate(LONG* rate) override;
    STDMETHODIMP get_BitErrorRate(LONG* rate) override;
    STDMETHODIMP get_VideoWidth(LONG* width) override;
    STDMETHODIMP get_VideoHeight(LONG* height) override;
    STDMETHODIMP put_SourceLeft(LONG left) override;
    STDMETHODIMP get_SourceLeft(LONG* left) override;
    STDMETHODIMP put_SourceWidth(LONG width) override;
    STDMETHODIMP get_SourceWidth(LONG* width) override;
    STDMETHODIMP put_SourceTop(LONG top) override;
    STDMETHODIMP get_SourceTop(LONG* top) override;
    STDMETHODIMP put_SourceHeight(LONG height) override;
    STDMETHODIMP get_SourceHeight(LONG* height) override;
    STDMETHODIMP put_DestinationLeft(LONG left) override;
    STDMETHODIMP get_DestinationLeft(LONG* left) override;
    STDMETHODIMP put_DestinationWidth(LONG width) override;
    STDMETHODIMP get_DestinationWidth(LONG* width) override;
    STDMETHODIMP put_DestinationTop(LONG top) override;
    STDMETHODIMP get_DestinationTop(LONG* top) override;
    STDMETHODIMP put_DestinationHeight(LONG height) override;
    STDMETHODIMP get_DestinationHeight(LONG* height) override;
    STDMETHODIMP SetSourcePosition(LONG left, LONG top, LONG width, LONG height) override;
    STDMETHODIMP GetSourcePosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    STDMETHODIMP SetDefaultSourcePosition() override;
    STDMETHODIMP SetDestinationPosition(LONG left, LONG top, LONG width, LONG height) override;
    STDMETHODIMP GetDestinationPosition(LONG* left, LONG* top, LONG* width, LONG* height) override;
    STDMETHODIMP SetDefaultDestinationPosition() override;
    STDMETHODIMP GetVideoSize(LONG* width, LONG* height) override;
    STDMETHODIMP GetVideoPaletteEntries(LONG start, LONG count, LONG* retrieved, LONG* palette) override;
    // A packed DIB (header, then the pixels) of the picture shown last; with a null image, its size.
    STDMETHODIMP GetCurrentImage(LONG* bufferSize, LONG* image) override;
    STDMETHODIMP IsUsingDefaultSource() override;
    STDMETHODIMP IsUsingDefaultDestination() override;

private:
    CVideoRenderer(LPUNKNOWN outer, HRESULT* result);

    // On the UI thread.
    bool MakeWindow(HWND owner);
    void DestroyTheWindow();
    void PlaceWindow();
    void AutoShow();
    HRESULT Present(IMediaSample* sample);

    const bool mPresent;
    std::shared_ptr<SVideoSurface> mSurface;
    SwsContext* mScaler = nullptr; // the streaming thread's

    // Under the interface lock.
    HWND mOwner = nullptr;
    HWND mDrain = nullptr;
    HWND mWindow = nullptr;
    std::u16string mCaption = u"ActiveMovie Window";
    LONG mStyle = LONG(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    LONG mStyleEx = 0;
    LONG mAutoShow = -1;
    LONG mVisible = 0;
    LONG mWindowState = SW_SHOW;
    LONG mBackgroundPalette = 0;
    LONG mBorderColor = 0;
    LONG mCursorHidden = 0;
    RECT mPosition = {0, 0, 240, 180};
};
