#include "dshow/filters/VideoRenderer.h"

#include "com/OleAuto.h"
#include "dshow/base/WideText.h"
#include "dshow/filters/MediaFormats.h"
#include "ui/WinGdi.h"
#include "win32/Thread.h"

extern "C"
{
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <new>

// What the renderer and its window share: the picture shown last, and how to place it.
struct SVideoSurface
{
    std::mutex lock;
    std::vector<BYTE> pixels; // 32-bit RGB, top-down rows
    LONG width = 0, height = 0;
    HWND window = nullptr;
    HWND drain = nullptr;
    bool posted = false;
    bool defaultSource = true, defaultDestination = true;
    RECT source = {}, destination = {};
    COLORREF border = 0;
};

namespace
{
const char kWindowClass[] = "VideoRenderer";
// Posted to the window: a picture waits to be painted; show the window; the renderer is gone.
const UINT kPictureMessage = WM_APP + 0x3F0;
const UINT kShowMessage = WM_APP + 0x3F1;
const UINT kCloseMessage = WM_APP + 0x3F2;

std::shared_ptr<SVideoSurface>* SurfaceOf(HWND window)
{
    return reinterpret_cast<std::shared_ptr<SVideoSurface>*>(GetWindowLongPtr(window, GWLP_USERDATA));
}

void Paint(HWND window, SVideoSurface& surface)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    std::lock_guard<std::mutex> guard(surface.lock);
    HBRUSH border = CreateSolidBrush(surface.border);
    if (surface.pixels.empty())
        FillRect(dc, &client, border);
    else
    {
        const RECT to = surface.defaultDestination ? client : surface.destination;
        const RECT from = surface.defaultSource ? RECT{0, 0, surface.width, surface.height} : surface.source;
        // The border round the picture, then the picture.
        const RECT bands[] = {{client.left, client.top, client.right, to.top},
                              {client.left, to.bottom, client.right, client.bottom},
                              {client.left, to.top, to.left, to.bottom},
                              {to.right, to.top, client.right, to.bottom}};
        for (const RECT& band : bands)
            if (band.right > band.left && band.bottom > band.top)
                FillRect(dc, &band, border);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = surface.width;
        info.bmiHeader.biHeight = -surface.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, from.left, from.top,
                      from.right - from.left, from.bottom - from.top, surface.pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    DeleteObject(border);
    EndPaint(window, &paint);
}

LRESULT CALLBACK VideoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<SVideoSurface>* surface = SurfaceOf(window);
    switch (message)
    {
        case WM_ERASEBKGND:
            return 1; // the paint covers everything
        case WM_PAINT:
            if (surface)
            {
                Paint(window, **surface);
                return 0;
            }
            break;
        case kPictureMessage:
            if (surface)
            {
                {
                    std::lock_guard<std::mutex> guard((*surface)->lock);
                    (*surface)->posted = false;
                }
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case kShowMessage:
            ShowWindow(window, SW_SHOWNA);
            return 0;
        case kCloseMessage:
            DestroyWindow(window);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtr(window, GWLP_USERDATA, 0);
            delete surface;
            break;
        default:
            // Input goes to the window the application named as the message drain.
            if (surface && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
                            (message >= WM_KEYFIRST && message <= WM_KEYLAST)))
            {
                HWND drain;
                {
                    std::lock_guard<std::mutex> guard((*surface)->lock);
                    drain = (*surface)->drain;
                }
                if (drain)
                {
                    PostMessage(drain, message, wParam, lParam);
                    return 0;
                }
            }
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterWindowClass()
{
    static const bool sRegistered = []
    {
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = VideoWindowProc;
        windowClass.lpszClassName = kWindowClass;
        return RegisterClass(&windowClass) != 0;
    }();
    return sRegistered;
}

// The environment switch for tests and benchmarks: renderers take samples but show and play nothing.
bool RenderNothing()
{
    const char* value = std::getenv("FELDANA_RENDER_NOTHING");
    return value && *value && std::strcmp(value, "0") != 0;
}

HRESULT Store(LONG* target, LONG value)
{
    *target = value;
    return S_OK;
}

HRESULT Read(LONG* into, LONG value)
{
    if (!into)
        return E_POINTER;
    *into = value;
    return S_OK;
}
} // namespace

CUnknown* CALLBACK CVideoRenderer::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    auto* renderer = new (std::nothrow) CVideoRenderer(outer, result);
    if (!renderer && result)
        *result = E_OUTOFMEMORY;
    return renderer;
}

CVideoRenderer::CVideoRenderer(LPUNKNOWN outer, HRESULT* result)
    : CBaseRenderer(CLSID_VideoRenderer, "video renderer", outer, result), mPresent(!RenderNothing()),
      mSurface(std::make_shared<SVideoSurface>())
{
}

CVideoRenderer::~CVideoRenderer()
{
    if (m_State != State_Stopped)
        CBaseRenderer::Stop();
    DestroyTheWindow();
    sws_freeContext(mScaler);
}

STDMETHODIMP CVideoRenderer::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IVideoWindow)
        return GetInterface(static_cast<IVideoWindow*>(this), object);
    if (iid == IID_IBasicVideo)
        return GetInterface(static_cast<IBasicVideo*>(this), object);
    return CBaseRenderer::NonDelegatingQueryInterface(iid, object);
}

HRESULT CVideoRenderer::CheckMediaType(const CMediaType* type)
{
    if (*type->Type() != MEDIATYPE_Video ||
        (*type->FormatType() != FORMAT_VideoInfo && *type->FormatType() != FORMAT_VideoInfo2))
        return VFW_E_TYPE_NOT_ACCEPTED;
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(*type);
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(*type);
    if (!format || !header || header->biWidth <= 0 || header->biHeight == 0 ||
        header->biBitCount != format->bits)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (!format->rgb && header->biHeight < 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (LONGLONG(type->cbFormat) > 0 && LONGLONG(type->GetSampleSize()) > 0 &&
        LONGLONG(type->GetSampleSize()) <
            UMediaFormats::PictureSize(*format, header->biWidth, header->biHeight))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CVideoRenderer::SetMediaType(const CMediaType* type)
{
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(*type);
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->width = header->biWidth;
    mSurface->height = std::abs(header->biHeight);
    mSurface->pixels.clear();
    return S_OK;
}

HRESULT CVideoRenderer::Present(IMediaSample* sample)
{
    if (!mPresent)
        return S_OK;
    const CMediaType& type = m_pInputPin->CurrentMediaType();
    const SVideoFormat* format = UMediaFormats::VideoFormatOf(type);
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(type);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    if (!format || !header || !data ||
        sample->GetActualDataLength() <
            UMediaFormats::PictureSize(*format, header->biWidth, header->biHeight))
        return S_OK; // a short picture is skipped
    const int width = int(header->biWidth), height = int(std::abs(header->biHeight));
    SPictureLayout from;
    UMediaFormats::PictureLayout(*format, header->biWidth, header->biHeight, data, &from);
    mScaler = sws_getCachedContext(mScaler, width, height, format->pixels, width, height, AV_PIX_FMT_BGR0,
                                   SWS_POINT, nullptr, nullptr, nullptr);
    if (!mScaler)
        return E_OUTOFMEMORY;

    HWND window;
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        mSurface->width = width;
        mSurface->height = height;
        mSurface->pixels.resize(size_t(width) * size_t(height) * 4);
        uint8_t* to[4] = {mSurface->pixels.data()};
        int toLines[4] = {width * 4};
        sws_scale(mScaler, from.data, from.linesize, 0, height, to, toLines);
        window = mSurface->posted ? nullptr : mSurface->window;
        if (window)
            mSurface->posted = true;
    }
    // The window paints on the UI thread; this thread only tells it.
    if (window && !PostMessage(window, kPictureMessage, 0, 0))
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        mSurface->posted = false;
    }
    return S_OK;
}

HRESULT CVideoRenderer::DoRenderSample(IMediaSample* sample)
{
    return Present(sample);
}

void CVideoRenderer::OnReceiveFirstSample(IMediaSample* sample)
{
    Present(sample);
}

STDMETHODIMP CVideoRenderer::Pause()
{
    HRESULT hr = CBaseRenderer::Pause();
    if (SUCCEEDED(hr))
        AutoShow();
    return hr;
}

STDMETHODIMP CVideoRenderer::Run(REFERENCE_TIME start)
{
    HRESULT hr = CBaseRenderer::Run(start);
    if (SUCCEEDED(hr))
        AutoShow();
    return hr;
}

void CVideoRenderer::AutoShow()
{
    CAutoLock lock(&m_InterfaceLock);
    if (mWindow && mAutoShow)
    {
        mVisible = -1;
        PostMessage(mWindow, kShowMessage, 0, 0);
    }
}

bool CVideoRenderer::MakeWindow(HWND owner)
{
    if (!RegisterWindowClass())
        return false;
    const std::string caption = dshowbase::Narrow(mCaption.c_str());
    const DWORD style = (DWORD(mStyle) | WS_CHILD) & ~DWORD(WS_VISIBLE | WS_POPUP);
    HWND window = CreateWindowEx(DWORD(mStyleEx), kWindowClass, caption.c_str(), style, mPosition.left,
                                 mPosition.top, mPosition.right - mPosition.left,
                                 mPosition.bottom - mPosition.top, owner, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    SetWindowLongPtr(window, GWLP_USERDATA,
                     reinterpret_cast<LONG_PTR>(new std::shared_ptr<SVideoSurface>(mSurface)));
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        mSurface->window = window;
        mSurface->posted = false;
    }
    mWindow = window;
    if (mVisible)
        ShowWindow(window, SW_SHOWNA);
    return true;
}

void CVideoRenderer::DestroyTheWindow()
{
    if (!mWindow)
        return;
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        mSurface->window = nullptr;
    }
    // A window is destroyed on its own thread.
    if (GetWindowThreadProcessId(mWindow, nullptr) == GetCurrentThreadId())
        DestroyWindow(mWindow);
    else
        PostMessage(mWindow, kCloseMessage, 0, 0);
    mWindow = nullptr;
}

void CVideoRenderer::PlaceWindow()
{
    if (mWindow)
        MoveWindow(mWindow, mPosition.left, mPosition.top, mPosition.right - mPosition.left,
                   mPosition.bottom - mPosition.top, TRUE);
}

STDMETHODIMP CVideoRenderer::put_Caption(BSTR caption)
{
    CAutoLock lock(&m_InterfaceLock);
    mCaption = caption ? caption : u"";
    if (mWindow)
        SetWindowText(mWindow, dshowbase::Narrow(mCaption.c_str()).c_str());
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_Caption(BSTR* caption)
{
    if (!caption)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *caption = SysAllocString(mCaption.c_str());
    return *caption ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CVideoRenderer::put_WindowStyle(LONG style)
{
    CAutoLock lock(&m_InterfaceLock);
    mStyle = style;
    if (mWindow)
        SetWindowLong(mWindow, GWL_STYLE, LONG((DWORD(style) | WS_CHILD) & ~DWORD(WS_POPUP)));
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_WindowStyle(LONG* style)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(style, mWindow ? GetWindowLong(mWindow, GWL_STYLE) : mStyle);
}

STDMETHODIMP CVideoRenderer::put_WindowStyleEx(LONG style)
{
    CAutoLock lock(&m_InterfaceLock);
    mStyleEx = style;
    if (mWindow)
        SetWindowLong(mWindow, GWL_EXSTYLE, style);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_WindowStyleEx(LONG* style)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(style, mStyleEx);
}

STDMETHODIMP CVideoRenderer::put_AutoShow(LONG autoShow)
{
    CAutoLock lock(&m_InterfaceLock);
    return Store(&mAutoShow, autoShow ? -1 : 0);
}

STDMETHODIMP CVideoRenderer::get_AutoShow(LONG* autoShow)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(autoShow, mAutoShow);
}

STDMETHODIMP CVideoRenderer::put_WindowState(LONG state)
{
    CAutoLock lock(&m_InterfaceLock);
    mWindowState = state;
    if (mWindow)
        ShowWindow(mWindow, int(state));
    mVisible = state == SW_HIDE ? 0 : -1;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_WindowState(LONG* state)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(state, mWindowState);
}

STDMETHODIMP CVideoRenderer::put_BackgroundPalette(LONG backgroundPalette)
{
    CAutoLock lock(&m_InterfaceLock);
    return Store(&mBackgroundPalette, backgroundPalette);
}

STDMETHODIMP CVideoRenderer::get_BackgroundPalette(LONG* backgroundPalette)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(backgroundPalette, mBackgroundPalette);
}

STDMETHODIMP CVideoRenderer::put_Visible(LONG visible)
{
    CAutoLock lock(&m_InterfaceLock);
    mVisible = visible ? -1 : 0;
    if (mWindow)
        ShowWindow(mWindow, visible ? SW_SHOWNA : SW_HIDE);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_Visible(LONG* visible)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(visible, mWindow ? (IsWindowVisible(mWindow) ? -1 : 0) : mVisible);
}

STDMETHODIMP CVideoRenderer::put_Owner(OAHWND owner)
{
    CAutoLock lock(&m_InterfaceLock);
    HWND given = reinterpret_cast<HWND>(owner);
    if (given == mOwner && (mWindow || !given))
        return S_OK;
    DestroyTheWindow();
    mOwner = nullptr;
    if (!given)
        return S_OK;
    if (!IsWindow(given) || !MakeWindow(given))
        return E_FAIL;
    mOwner = given;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_Owner(OAHWND* owner)
{
    if (!owner)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *owner = reinterpret_cast<OAHWND>(mOwner);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_MessageDrain(OAHWND drain)
{
    CAutoLock lock(&m_InterfaceLock);
    mDrain = reinterpret_cast<HWND>(drain);
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->drain = mDrain;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_MessageDrain(OAHWND* drain)
{
    if (!drain)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *drain = reinterpret_cast<OAHWND>(mDrain);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_BorderColor(LONG* color)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(color, mBorderColor);
}

STDMETHODIMP CVideoRenderer::put_BorderColor(LONG color)
{
    CAutoLock lock(&m_InterfaceLock);
    mBorderColor = color;
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->border = COLORREF(color);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_FullScreenMode(LONG* fullScreen)
{
    return Read(fullScreen, 0);
}

STDMETHODIMP CVideoRenderer::put_FullScreenMode(LONG fullScreen)
{
    return fullScreen ? VFW_E_NO_FULLSCREEN : S_OK;
}

STDMETHODIMP CVideoRenderer::SetWindowForeground(LONG)
{
    CAutoLock lock(&m_InterfaceLock);
    if (!mWindow)
        return VFW_E_NOT_CONNECTED;
    SetForegroundWindow(mWindow);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::NotifyOwnerMessage(OAHWND, LONG, LONG_PTR, LONG_PTR)
{
    return S_OK;
}

STDMETHODIMP CVideoRenderer::SetWindowPosition(LONG left, LONG top, LONG width, LONG height)
{
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    CAutoLock lock(&m_InterfaceLock);
    mPosition = {left, top, left + width, top + height};
    PlaceWindow();
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetWindowPosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    *left = mPosition.left;
    *top = mPosition.top;
    *width = mPosition.right - mPosition.left;
    *height = mPosition.bottom - mPosition.top;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetMinIdealImageSize(LONG* width, LONG* height)
{
    return GetVideoSize(width, height);
}

STDMETHODIMP CVideoRenderer::GetMaxIdealImageSize(LONG* width, LONG* height)
{
    return GetVideoSize(width, height);
}

STDMETHODIMP CVideoRenderer::GetRestorePosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    return GetWindowPosition(left, top, width, height);
}

STDMETHODIMP CVideoRenderer::HideCursor(LONG hide)
{
    CAutoLock lock(&m_InterfaceLock);
    return Store(&mCursorHidden, hide ? -1 : 0);
}

STDMETHODIMP CVideoRenderer::IsCursorHidden(LONG* hidden)
{
    CAutoLock lock(&m_InterfaceLock);
    return Read(hidden, mCursorHidden);
}

// IBasicVideo.

STDMETHODIMP CVideoRenderer::get_AvgTimePerFrame(REFTIME* time)
{
    if (!time)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    if (!m_pInputPin || !m_pInputPin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    *time = double(UMediaFormats::FrameDurationOf(m_pInputPin->CurrentMediaType())) / UNITS;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_BitRate(LONG* rate)
{
    if (!rate)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    if (!m_pInputPin || !m_pInputPin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    const CMediaType& type = m_pInputPin->CurrentMediaType();
    *rate = LONG(reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->dwBitRate);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::get_BitErrorRate(LONG* rate)
{
    return Read(rate, 0);
}

STDMETHODIMP CVideoRenderer::get_VideoWidth(LONG* width)
{
    LONG height;
    return GetVideoSize(width, &height);
}

STDMETHODIMP CVideoRenderer::get_VideoHeight(LONG* height)
{
    LONG width;
    return GetVideoSize(&width, height);
}

STDMETHODIMP CVideoRenderer::GetVideoSize(LONG* width, LONG* height)
{
    if (!width || !height)
        return E_POINTER;
    CAutoLock lock(&m_InterfaceLock);
    if (!m_pInputPin || !m_pInputPin->IsConnected())
        return VFW_E_NOT_CONNECTED;
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(m_pInputPin->CurrentMediaType());
    *width = header->biWidth;
    *height = std::abs(header->biHeight);
    return S_OK;
}

// The rectangles: a getter of one edge reads the rectangle, a setter changes that edge and keeps the size.
#define RECT_EDGE(Name, rect, field)                                                                         \
    STDMETHODIMP CVideoRenderer::put_##Name(LONG value)                                                      \
    {                                                                                                        \
        LONG left, top, width, height;                                                                       \
        HRESULT hr = Get##rect##Position(&left, &top, &width, &height);                                      \
        if (FAILED(hr))                                                                                      \
            return hr;                                                                                       \
        field = value;                                                                                       \
        return Set##rect##Position(left, top, width, height);                                                \
    }                                                                                                        \
    STDMETHODIMP CVideoRenderer::get_##Name(LONG* value)                                                     \
    {                                                                                                        \
        if (!value)                                                                                          \
            return E_POINTER;                                                                                \
        LONG left, top, width, height;                                                                       \
        HRESULT hr = Get##rect##Position(&left, &top, &width, &height);                                      \
        *value = field;                                                                                      \
        return hr;                                                                                           \
    }
RECT_EDGE(Left, Window, left)
RECT_EDGE(Top, Window, top)
RECT_EDGE(Width, Window, width)
RECT_EDGE(Height, Window, height)
RECT_EDGE(SourceLeft, Source, left)
RECT_EDGE(SourceTop, Source, top)
RECT_EDGE(SourceWidth, Source, width)
RECT_EDGE(SourceHeight, Source, height)
RECT_EDGE(DestinationLeft, Destination, left)
RECT_EDGE(DestinationTop, Destination, top)
RECT_EDGE(DestinationWidth, Destination, width)
RECT_EDGE(DestinationHeight, Destination, height)
#undef RECT_EDGE

STDMETHODIMP CVideoRenderer::SetSourcePosition(LONG left, LONG top, LONG width, LONG height)
{
    LONG videoWidth, videoHeight;
    HRESULT hr = GetVideoSize(&videoWidth, &videoHeight);
    if (FAILED(hr))
        return hr;
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > videoWidth ||
        top + height > videoHeight)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->source = {left, top, left + width, top + height};
    mSurface->defaultSource = false;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetSourcePosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    LONG videoWidth, videoHeight;
    HRESULT hr = GetVideoSize(&videoWidth, &videoHeight);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> guard(mSurface->lock);
    const RECT source = mSurface->defaultSource ? RECT{0, 0, videoWidth, videoHeight} : mSurface->source;
    *left = source.left;
    *top = source.top;
    *width = source.right - source.left;
    *height = source.bottom - source.top;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::SetDefaultSourcePosition()
{
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->defaultSource = true;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::SetDestinationPosition(LONG left, LONG top, LONG width, LONG height)
{
    if (width <= 0 || height <= 0)
        return E_INVALIDARG;
    HWND window;
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        mSurface->destination = {left, top, left + width, top + height};
        mSurface->defaultDestination = false;
        window = mSurface->window;
    }
    if (window)
        PostMessage(window, kPictureMessage, 0, 0);
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetDestinationPosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    RECT destination;
    bool whole;
    {
        std::lock_guard<std::mutex> guard(mSurface->lock);
        destination = mSurface->destination;
        whole = mSurface->defaultDestination;
    }
    if (whole)
    {
        CAutoLock lock(&m_InterfaceLock);
        destination = {0, 0, mPosition.right - mPosition.left, mPosition.bottom - mPosition.top};
    }
    *left = destination.left;
    *top = destination.top;
    *width = destination.right - destination.left;
    *height = destination.bottom - destination.top;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::SetDefaultDestinationPosition()
{
    std::lock_guard<std::mutex> guard(mSurface->lock);
    mSurface->defaultDestination = true;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::GetVideoPaletteEntries(LONG, LONG, LONG*, LONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CVideoRenderer::GetCurrentImage(LONG* bufferSize, LONG* image)
{
    if (!bufferSize)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(mSurface->lock);
    if (mSurface->pixels.empty())
        return E_UNEXPECTED;
    const LONG rowBytes = mSurface->width * 4;
    const LONG size = LONG(sizeof(BITMAPINFOHEADER)) + rowBytes * mSurface->height;
    if (!image)
    {
        *bufferSize = size;
        return S_OK;
    }
    if (*bufferSize < size)
        return E_OUTOFMEMORY;
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(image);
    std::memset(header, 0, sizeof(*header));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = mSurface->width;
    header->biHeight = mSurface->height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(rowBytes * mSurface->height);
    // A bottom-up DIB: the last row first.
    BYTE* to = reinterpret_cast<BYTE*>(header + 1);
    for (LONG row = 0; row < mSurface->height; ++row)
        std::memcpy(to + size_t(row) * size_t(rowBytes),
                    mSurface->pixels.data() + size_t(mSurface->height - 1 - row) * size_t(rowBytes),
                    size_t(rowBytes));
    *bufferSize = size;
    return S_OK;
}

STDMETHODIMP CVideoRenderer::IsUsingDefaultSource()
{
    std::lock_guard<std::mutex> guard(mSurface->lock);
    return mSurface->defaultSource ? S_OK : S_FALSE;
}

STDMETHODIMP CVideoRenderer::IsUsingDefaultDestination()
{
    std::lock_guard<std::mutex> guard(mSurface->lock);
    return mSurface->defaultDestination ? S_OK : S_FALSE;
}
