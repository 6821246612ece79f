#pragma once

// The Windows Media Format runtime ("wmvcore"): the profile manager, profiles, their streams and the
// streams' media types, with the published identifiers, layouts and method order. The manager lists the
// system profiles of versions 4, 7, 8 and 9, which name encoders that FFmpeg has here: MS-MPEG-4 v3 video
// (version 4), WMV7 (7), WMV8 (8 and 9) and WMA v2 audio. Profiles are saved and loaded as a text of this
// runtime's own.

#include "com/Unknown.h"
#include "dshow/MediaTypes.h"
#include "win32/Types.h"

enum WMT_VERSION
{
    WMT_VER_4_0 = 0x00040000,
    WMT_VER_7_0 = 0x00070000,
    WMT_VER_8_0 = 0x00080000,
    WMT_VER_9_0 = 0x00090000,
};

// The runtime's media types are DirectShow's: the same records and identifiers under the runtime's names.
// IWMMediaProps::GetMediaType puts the format block right after the record, in the caller's buffer.
typedef AM_MEDIA_TYPE WM_MEDIA_TYPE;
typedef VIDEOINFOHEADER WMVIDEOINFOHEADER; // the format block of WMFORMAT_VideoInfo
inline constexpr const GUID& WMMEDIATYPE_Video = MEDIATYPE_Video;
inline constexpr const GUID& WMMEDIATYPE_Audio = MEDIATYPE_Audio;
inline constexpr const GUID& WMFORMAT_VideoInfo = FORMAT_VideoInfo;
inline constexpr const GUID& WMFORMAT_WaveFormatEx = FORMAT_WaveFormatEx;
DEFINE_FOURCC_GUID(WMMEDIASUBTYPE_MP43, 0x3334504D);      // 'MP43', MS-MPEG-4 v3
DEFINE_FOURCC_GUID(WMMEDIASUBTYPE_WMV1, 0x31564D57);      // 'WMV1', WMV7
DEFINE_FOURCC_GUID(WMMEDIASUBTYPE_WMV2, 0x32564D57);      // 'WMV2', WMV8
DEFINE_FOURCC_GUID(WMMEDIASUBTYPE_WMAudioV2, 0x00000161); // WMA v2

#define WAVE_FORMAT_WMAUDIO2 0x0161

DEFINE_GUID(IID_IWMMediaProps, 0x96406BCE, 0x2B2B, 0x11D3, 0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08, 0xFF);
DEFINE_GUID(IID_IWMVideoMediaProps, 0x96406BCF, 0x2B2B, 0x11D3, 0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08,
            0xFF);
DEFINE_GUID(IID_IWMStreamConfig, 0x96406BDC, 0x2B2B, 0x11D3, 0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08, 0xFF);
DEFINE_GUID(IID_IWMProfile, 0x96406BDB, 0x2B2B, 0x11D3, 0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08, 0xFF);
DEFINE_GUID(IID_IWMProfileManager, 0xD16679F2, 0x6CA0, 0x472D, 0x8D, 0x31, 0x2F, 0x5D, 0x55, 0xAE, 0xE1,
            0x55);
DEFINE_GUID(IID_IWMProfileManager2, 0x7A924E51, 0x73C1, 0x494D, 0x80, 0x19, 0x23, 0xD3, 0x7E, 0xD9, 0xB8,
            0x9A);

// Text out-parameters (names, profiles) take a length in wide characters with the terminator: with a
// null buffer it is set to the length needed; a buffer too small gives E_NOT_SUFFICIENT_BUFFER.

struct IWMMediaProps : public IUnknown
{
    STDMETHOD(GetType)(GUID* pguidType) PURE;
    // pcbType in bytes: the record and its format block.
    STDMETHOD(GetMediaType)(WM_MEDIA_TYPE* pType, DWORD* pcbType) PURE;
    // The type's major type must be the stream's.
    STDMETHOD(SetMediaType)(WM_MEDIA_TYPE* pType) PURE;
};

struct IWMVideoMediaProps : public IWMMediaProps
{
    // 100-ns units between key frames at most.
    STDMETHOD(GetMaxKeyFrameSpacing)(LONGLONG* pllTime) PURE;
    STDMETHOD(SetMaxKeyFrameSpacing)(LONGLONG llTime) PURE;
    // 0 (smoothest motion) to 100 (sharpest pictures).
    STDMETHOD(GetQuality)(DWORD* pdwQuality) PURE;
    STDMETHOD(SetQuality)(DWORD dwQuality) PURE;
};

// A stream of a profile. Its object also answers IWMMediaProps, and IWMVideoMediaProps for video.
struct IWMStreamConfig : public IUnknown
{
    STDMETHOD(GetStreamType)(GUID* pguidStreamType) PURE;
    STDMETHOD(GetStreamNumber)(WORD* pwStreamNum) PURE;
    // 1 to 63.
    STDMETHOD(SetStreamNumber)(WORD wStreamNum) PURE;
    STDMETHOD(GetStreamName)(WCHAR* pwszStreamName, WORD* pcchStreamName) PURE;
    STDMETHOD(SetStreamName)(WCHAR* pwszStreamName) PURE;
    STDMETHOD(GetConnectionName)(WCHAR* pwszInputName, WORD* pcchInputName) PURE;
    STDMETHOD(SetConnectionName)(WCHAR* pwszInputName) PURE;
    // Bits per second.
    STDMETHOD(GetBitrate)(DWORD* pdwBitrate) PURE;
    STDMETHOD(SetBitrate)(DWORD pdwBitrate) PURE;
    // Milliseconds.
    STDMETHOD(GetBufferWindow)(DWORD* pmsBufferWindow) PURE;
    STDMETHOD(SetBufferWindow)(DWORD msBufferWindow) PURE;
};

// A profile: its version, name and description, and its streams. GetStream hands out a copy of the
// stream; RemoveStream removes the profile's stream of that stream's number. (The methods that follow
// RemoveStream in the published interface, for adding streams and mutual exclusions, are not built.)
struct IWMProfile : public IUnknown
{
    STDMETHOD(GetVersion)(WMT_VERSION* pdwVersion) PURE;
    STDMETHOD(GetName)(WCHAR* pwszName, DWORD* pcchName) PURE;
    STDMETHOD(SetName)(const WCHAR* pwszName) PURE;
    STDMETHOD(GetDescription)(WCHAR* pwszDescription, DWORD* pcchDescription) PURE;
    STDMETHOD(SetDescription)(const WCHAR* pwszDescription) PURE;
    STDMETHOD(GetStreamCount)(DWORD* pcStreams) PURE;
    STDMETHOD(GetStream)(DWORD dwStreamIndex, IWMStreamConfig** ppConfig) PURE;
    STDMETHOD(GetStreamByNumber)(WORD wStreamNum, IWMStreamConfig** ppConfig) PURE;
    STDMETHOD(RemoveStream)(IWMStreamConfig* pConfig) PURE;
};

struct IWMProfileManager : public IUnknown
{
    STDMETHOD(CreateEmptyProfile)(WMT_VERSION dwVersion, IWMProfile** ppProfile) PURE;
    // The system profiles of this runtime have no identifiers: E_INVALIDARG for any.
    STDMETHOD(LoadProfileByID)(REFGUID guidProfile, IWMProfile** ppProfile) PURE;
    // A profile from the text SaveProfile makes; E_INVALIDARG for any other text.
    STDMETHOD(LoadProfileByData)(const WCHAR* pwszProfile, IWMProfile** ppProfile) PURE;
    STDMETHOD(SaveProfile)(IWMProfile* pIWMProfile, WCHAR* pwszProfile, DWORD* pdwLength) PURE;
    // The system profiles of the manager's system profile version (WMT_VER_8_0 at first), each loaded as
    // a new profile.
    STDMETHOD(GetSystemProfileCount)(DWORD* pcProfiles) PURE;
    STDMETHOD(LoadSystemProfile)(DWORD dwProfileIndex, IWMProfile** ppProfile) PURE;
};

struct IWMProfileManager2 : public IWMProfileManager
{
    STDMETHOD(GetSystemProfileVersion)(WMT_VERSION* pdwVersion) PURE;
    // One of the four versions, else E_INVALIDARG.
    STDMETHOD(SetSystemProfileVersion)(WMT_VERSION dwVersion) PURE;
};

DECLARE_INTERFACE_ID(IWMMediaProps, IID_IWMMediaProps);
DECLARE_INTERFACE_ID(IWMVideoMediaProps, IID_IWMVideoMediaProps);
DECLARE_INTERFACE_ID(IWMStreamConfig, IID_IWMStreamConfig);
DECLARE_INTERFACE_ID(IWMProfile, IID_IWMProfile);
DECLARE_INTERFACE_ID(IWMProfileManager, IID_IWMProfileManager);
DECLARE_INTERFACE_ID(IWMProfileManager2, IID_IWMProfileManager2);

// The runtime's export, which the system finds with GetProcAddress.
STDAPI WMCreateProfileManager(IWMProfileManager** ppProfileManager);
typedef HRESULT(STDMETHODCALLTYPE* PFN_WMCreateProfileManager)(IWMProfileManager** ppProfileManager);
