#pragma once

// The interfaces of the writing filters with their published method order: the AVI mux's interleaving,
// the ASF writer's profile, a compressor's own dialogs and state and its compression settings, the input
// lines of an audio capture device, and the stream time a filter of another maker has passed on.

#include "com/Unknown.h"
#include "dshow/Interfaces.h"
#include "win32/Types.h"

struct IWMProfile;

typedef enum _AMINTERLEAVINGMODE
{
    INTERLEAVE_NONE = 0,
    INTERLEAVE_CAPTURE = 1,
    INTERLEAVE_FULL = 2,
    INTERLEAVE_NONE_BUFFERED = 3,
} InterleavingMode;

// IAMVfwCompressDialogs::ShowDialog.
enum VfwCompressDialogs
{
    VfwCompressDialog_Config = 0x01,
    VfwCompressDialog_About = 0x02,
    VfwCompressDialog_QueryConfig = 0x04,
    VfwCompressDialog_QueryAbout = 0x08,
};

// IAMVideoCompression::GetInfo capabilities.
enum CompressionCaps
{
    CompressionCaps_CanQuality = 0x01,
    CompressionCaps_CanCrunch = 0x02,
    CompressionCaps_CanKeyFrame = 0x04,
    CompressionCaps_CanBFrame = 0x08,
    CompressionCaps_CanWindow = 0x10,
};

// IAMAudioInputMixer::put_MixLevel: the device sets the level itself.
#define AMF_AUTOMATICGAIN -1.0

DEFINE_GUID(IID_IConfigInterleaving, 0xBEE3D220, 0x157B, 0x11D0, 0xBD, 0x23, 0x00, 0xA0, 0xC9, 0x11, 0xCE,
            0x86);
DEFINE_GUID(IID_IConfigAsfWriter, 0x45086030, 0xF7E4, 0x486A, 0xB5, 0x04, 0x82, 0x6B, 0xB5, 0x79, 0x2A, 0x3B);
DEFINE_GUID(IID_IAMVfwCompressDialogs, 0xD8D715A3, 0x6E5E, 0x11D0, 0xB3, 0xF0, 0x00, 0xAA, 0x00, 0x37, 0x61,
            0xC5);
DEFINE_GUID(IID_IAMVideoCompression, 0xC6E13343, 0x30AC, 0x11D0, 0xA1, 0x8C, 0x00, 0xA0, 0xC9, 0x11, 0x89,
            0x56);
DEFINE_GUID(IID_IAMAudioInputMixer, 0x54C39221, 0x8380, 0x11D0, 0xB3, 0xF0, 0x00, 0xAA, 0x00, 0x37, 0x61,
            0xC5);
DEFINE_GUID(IID_IPassTime, 0x5C814437, 0x90B8, 0x4B9F, 0xBB, 0xD1, 0xFA, 0xB2, 0xBA, 0xD1, 0x1C, 0x38);

struct IConfigInterleaving : public IUnknown
{
    STDMETHOD(put_Mode)(InterleavingMode mode) PURE;
    STDMETHOD(get_Mode)(InterleavingMode* mode) PURE;
    // The interleaving period and the audio preroll, in 100-ns units.
    STDMETHOD(put_Interleaving)(const REFERENCE_TIME* interleave, const REFERENCE_TIME* preroll) PURE;
    STDMETHOD(get_Interleaving)(REFERENCE_TIME* interleave, REFERENCE_TIME* preroll) PURE;
};

// Profile ids and profile GUIDs belong to runtimes that name their system profiles by them; the writer
// here is configured by profile only.
struct IConfigAsfWriter : public IUnknown
{
    STDMETHOD(ConfigureFilterUsingProfileId)(DWORD profileId) PURE;
    STDMETHOD(GetCurrentProfileId)(DWORD* profileId) PURE;
    STDMETHOD(ConfigureFilterUsingProfileGuid)(REFGUID profile) PURE;
    STDMETHOD(GetCurrentProfileGuid)(GUID* profile) PURE;
    // Makes the filter's input pins, one for each stream of the profile.
    STDMETHOD(ConfigureFilterUsingProfile)(IWMProfile* profile) PURE;
    STDMETHOD(GetCurrentProfile)(IWMProfile** profile) PURE;
    STDMETHOD(SetIndexMode)(BOOL indexFile) PURE;
    STDMETHOD(GetIndexMode)(BOOL* indexFile) PURE;
};

struct IAMVfwCompressDialogs : public IUnknown
{
    // A VfwCompressDialogs value; the two queries answer S_OK when the dialog exists, S_FALSE otherwise.
    STDMETHOD(ShowDialog)(int dialog, HWND window) PURE;
    // With a null buffer the size is set to the state's size.
    STDMETHOD(GetState)(LPVOID state, int* size) PURE;
    STDMETHOD(SetState)(LPVOID state, int size) PURE;
    STDMETHOD(SendDriverMessage)(int message, LONG parameter1, LONG parameter2) PURE;
};

struct IAMVideoCompression : public IUnknown
{
    STDMETHOD(put_KeyFrameRate)(LONG keyFrameRate) PURE;
    STDMETHOD(get_KeyFrameRate)(LONG* keyFrameRate) PURE;
    STDMETHOD(put_PFramesPerKeyFrame)(LONG frames) PURE;
    STDMETHOD(get_PFramesPerKeyFrame)(LONG* frames) PURE;
    // 0.0 (worst) to 1.0 (best); a negative value means the default.
    STDMETHOD(put_Quality)(double quality) PURE;
    STDMETHOD(get_Quality)(double* quality) PURE;
    STDMETHOD(put_WindowSize)(DWORDLONG windowSize) PURE;
    STDMETHOD(get_WindowSize)(DWORDLONG* windowSize) PURE;
    // Sizes in bytes of the two texts' buffers; each argument may be null.
    STDMETHOD(GetInfo)
    (WCHAR* version, int* versionSize, LPWSTR description, int* descriptionSize, LONG* defaultKeyFrameRate,
     LONG* defaultPFramesPerKey, double* defaultQuality, LONG* capabilities) PURE;
    STDMETHOD(OverrideKeyFrame)(LONG frameNumber) PURE;
    STDMETHOD(OverrideFrameSize)(LONG frameNumber, LONG size) PURE;
};

struct IAMAudioInputMixer : public IUnknown
{
    STDMETHOD(put_Enable)(BOOL enable) PURE;
    STDMETHOD(get_Enable)(BOOL* enable) PURE;
    STDMETHOD(put_Mono)(BOOL mono) PURE;
    STDMETHOD(get_Mono)(BOOL* mono) PURE;
    // 0.0 to 1.0, or AMF_AUTOMATICGAIN.
    STDMETHOD(put_MixLevel)(double level) PURE;
    STDMETHOD(get_MixLevel)(double* level) PURE;
    STDMETHOD(put_Pan)(double pan) PURE;
    STDMETHOD(get_Pan)(double* pan) PURE;
    STDMETHOD(put_Loudness)(BOOL loudness) PURE;
    STDMETHOD(get_Loudness)(BOOL* loudness) PURE;
    STDMETHOD(put_Treble)(double treble) PURE;
    STDMETHOD(get_Treble)(double* treble) PURE;
    STDMETHOD(get_TrebleRange)(double* range) PURE;
    STDMETHOD(put_Bass)(double bass) PURE;
    STDMETHOD(get_Bass)(double* bass) PURE;
    STDMETHOD(get_BassRange)(double* range) PURE;
};

// The stream time in seconds that has passed through a filter.
struct IPassTime : public IUnknown
{
    STDMETHOD(GetPassTime)(double* seconds) PURE;
};

DECLARE_INTERFACE_ID(IConfigInterleaving, IID_IConfigInterleaving);
DECLARE_INTERFACE_ID(IConfigAsfWriter, IID_IConfigAsfWriter);
DECLARE_INTERFACE_ID(IAMVfwCompressDialogs, IID_IAMVfwCompressDialogs);
DECLARE_INTERFACE_ID(IAMVideoCompression, IID_IAMVideoCompression);
DECLARE_INTERFACE_ID(IAMAudioInputMixer, IID_IAMAudioInputMixer);
DECLARE_INTERFACE_ID(IPassTime, IID_IPassTime);
