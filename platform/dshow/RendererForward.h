#pragma once

// The graph's video window, basic video and basic audio interfaces: each call goes to the first filter of
// the graph that has the interface (E_NOINTERFACE when none has it). Internal to the library.

#include "dshow/Control.h"

// Finds the interface among the graph's filters (referenced), and is the forwarders' IUnknown.
class IRendererFinder
{
public:
    virtual HRESULT FindRendererInterface(REFIID iid, void** object) = 0;
    virtual IUnknown* ForwardOwner() = 0;

protected:
    ~IRendererFinder() = default;
};

template <typename Interface>
class CRendererForward : public Interface
{
public:
    explicit CRendererForward(IRendererFinder* finder) : mFinder(finder) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        return mFinder->ForwardOwner()->QueryInterface(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return mFinder->ForwardOwner()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return mFinder->ForwardOwner()->Release(); }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    HRESULT Find(Interface** target)
    {
        return mFinder->FindRendererInterface(SInterfaceId<Interface>::value,
                                              reinterpret_cast<void**>(target));
    }

private:
    IRendererFinder* mFinder;
};

#define FORWARD_METHOD(Method, Parameters, Arguments)                                                        \
    STDMETHODIMP Method Parameters override                                                                  \
    {                                                                                                        \
        decltype(this->Forwarded()) target = nullptr;                                                        \
        HRESULT hr = this->Find(&target);                                                                    \
        if (FAILED(hr))                                                                                      \
            return hr;                                                                                       \
        hr = target->Method Arguments;                                                                       \
        target->Release();                                                                                   \
        return hr;                                                                                           \
    }

class CVideoWindowForward : public CRendererForward<IVideoWindow>
{
public:
    using CRendererForward::CRendererForward;
    IVideoWindow* Forwarded() { return nullptr; }

    FORWARD_METHOD(put_Caption, (BSTR a), (a))
    FORWARD_METHOD(get_Caption, (BSTR * a), (a))
    FORWARD_METHOD(put_WindowStyle, (LONG a), (a))
    FORWARD_METHOD(get_WindowStyle, (LONG * a), (a))
    FORWARD_METHOD(put_WindowStyleEx, (LONG a), (a))
    FORWARD_METHOD(get_WindowStyleEx, (LONG * a), (a))
    FORWARD_METHOD(put_AutoShow, (LONG a), (a))
    FORWARD_METHOD(get_AutoShow, (LONG * a), (a))
    FORWARD_METHOD(put_WindowState, (LONG a), (a))
    FORWARD_METHOD(get_WindowState, (LONG * a), (a))
    FORWARD_METHOD(put_BackgroundPalette, (LONG a), (a))
    FORWARD_METHOD(get_BackgroundPalette, (LONG * a), (a))
    FORWARD_METHOD(put_Visible, (LONG a), (a))
    FORWARD_METHOD(get_Visible, (LONG * a), (a))
    FORWARD_METHOD(put_Left, (LONG a), (a))
    FORWARD_METHOD(get_Left, (LONG * a), (a))
    FORWARD_METHOD(put_Width, (LONG a), (a))
    FORWARD_METHOD(get_Width, (LONG * a), (a))
    FORWARD_METHOD(put_Top, (LONG a), (a))
    FORWARD_METHOD(get_Top, (LONG * a), (a))
    FORWARD_METHOD(put_Height, (LONG a), (a))
    FORWARD_METHOD(get_Height, (LONG * a), (a))
    FORWARD_METHOD(put_Owner, (OAHWND a), (a))
    FORWARD_METHOD(get_Owner, (OAHWND * a), (a))
    FORWARD_METHOD(put_MessageDrain, (OAHWND a), (a))
    FORWARD_METHOD(get_MessageDrain, (OAHWND * a), (a))
    FORWARD_METHOD(get_BorderColor, (LONG * a), (a))
    FORWARD_METHOD(put_BorderColor, (LONG a), (a))
    FORWARD_METHOD(get_FullScreenMode, (LONG * a), (a))
    FORWARD_METHOD(put_FullScreenMode, (LONG a), (a))
    FORWARD_METHOD(SetWindowForeground, (LONG a), (a))
    FORWARD_METHOD(NotifyOwnerMessage, (OAHWND a, LONG b, LONG_PTR c, LONG_PTR d), (a, b, c, d))
    FORWARD_METHOD(SetWindowPosition, (LONG a, LONG b, LONG c, LONG d), (a, b, c, d))
    FORWARD_METHOD(GetWindowPosition, (LONG * a, LONG* b, LONG* c, LONG* d), (a, b, c, d))
    FORWARD_METHOD(GetMinIdealImageSize, (LONG * a, LONG* b), (a, b))
    FORWARD_METHOD(GetMaxIdealImageSize, (LONG * a, LONG* b), (a, b))
    FORWARD_METHOD(GetRestorePosition, (LONG * a, LONG* b, LONG* c, LONG* d), (a, b, c, d))
    FORWARD_METHOD(HideCursor, (LONG a), (a))
    FORWARD_METHOD(IsCursorHidden, (LONG * a), (a))
};

class CBasicVideoForward : public CRendererForward<IBasicVideo>
{
public:
    using CRendererForward::CRendererForward;
    IBasicVideo* Forwarded() { return nullptr; }

    FORWARD_METHOD(get_AvgTimePerFrame, (REFTIME * a), (a))
    FORWARD_METHOD(get_BitRate, (LONG * a), (a))
    FORWARD_METHOD(get_BitErrorRate, (LONG * a), (a))
    FORWARD_METHOD(get_VideoWidth, (LONG * a), (a))
    FORWARD_METHOD(get_VideoHeight, (LONG * a), (a))
    FORWARD_METHOD(put_SourceLeft, (LONG a), (a))
    FORWARD_METHOD(get_SourceLeft, (LONG * a), (a))
    FORWARD_METHOD(put_SourceWidth, (LONG a), (a))
    FORWARD_METHOD(get_SourceWidth, (LONG * a), (a))
    FORWARD_METHOD(put_SourceTop, (LONG a), (a))
    FORWARD_METHOD(get_SourceTop, (LONG * a), (a))
    FORWARD_METHOD(put_SourceHeight, (LONG a), (a))
    FORWARD_METHOD(get_SourceHeight, (LONG * a), (a))
    FORWARD_METHOD(put_DestinationLeft, (LONG a), (a))
    FORWARD_METHOD(get_DestinationLeft, (LONG * a), (a))
    FORWARD_METHOD(put_DestinationWidth, (LONG a), (a))
    FORWARD_METHOD(get_DestinationWidth, (LONG * a), (a))
    FORWARD_METHOD(put_DestinationTop, (LONG a), (a))
    FORWARD_METHOD(get_DestinationTop, (LONG * a), (a))
    FORWARD_METHOD(put_DestinationHeight, (LONG a), (a))
    FORWARD_METHOD(get_DestinationHeight, (LONG * a), (a))
    FORWARD_METHOD(SetSourcePosition, (LONG a, LONG b, LONG c, LONG d), (a, b, c, d))
    FORWARD_METHOD(GetSourcePosition, (LONG * a, LONG* b, LONG* c, LONG* d), (a, b, c, d))
    FORWARD_METHOD(SetDefaultSourcePosition, (), ())
    FORWARD_METHOD(SetDestinationPosition, (LONG a, LONG b, LONG c, LONG d), (a, b, c, d))
    FORWARD_METHOD(GetDestinationPosition, (LONG * a, LONG* b, LONG* c, LONG* d), (a, b, c, d))
    FORWARD_METHOD(SetDefaultDestinationPosition, (), ())
    FORWARD_METHOD(GetVideoSize, (LONG * a, LONG* b), (a, b))
    FORWARD_METHOD(GetVideoPaletteEntries, (LONG a, LONG b, LONG* c, LONG* d), (a, b, c, d))
    FORWARD_METHOD(GetCurrentImage, (LONG * a, LONG* b), (a, b))
    FORWARD_METHOD(IsUsingDefaultSource, (), ())
    FORWARD_METHOD(IsUsingDefaultDestination, (), ())
};

class CBasicAudioForward : public CRendererForward<IBasicAudio>
{
public:
    using CRendererForward::CRendererForward;
    IBasicAudio* Forwarded() { return nullptr; }

    FORWARD_METHOD(put_Volume, (LONG a), (a))
    FORWARD_METHOD(get_Volume, (LONG * a), (a))
    FORWARD_METHOD(put_Balance, (LONG a), (a))
    FORWARD_METHOD(get_Balance, (LONG * a), (a))
};

#undef FORWARD_METHOD
