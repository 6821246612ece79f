#pragma once

// The media system registry: what the machine offers the graph runtime (capture devices, installed video
// and audio compressors with the formats the audio ones make), the tables that give each container, video
// codec and audio codec number its display and internal names, and the Windows Media profiles (filled by
// CWindowsMediaSystem). Everything is gathered once, in the constructor. The first registry made is the
// process-wide one (sSystem) until it is deleted. UI thread only.

#include "graphkit/AudioCompressor.h"
#include "graphkit/CaptureDevice.h"
#include "graphkit/Export.h"
#include "graphkit/VideoCompressor.h"

#include "corekit/Broadcaster.h"
#include "dshow/dshow.h"
#include "mediamodel/MediaTypes.h"
#include "ui/afx/String.h"

class CWmProfile;

enum EDirectShowSystemMessage : LONG
{
    MessageVideoDeviceAdded = 4000000, // a: the device
    MessageVideoDeviceRemoved = 4000001,
    MessageAudioDeviceAdded = 4000002,
    MessageAudioDeviceRemoved = 4000003,
};

// An entry of the container and audio tables; a new entry's names are "Unknown".
struct GRAPHKIT_API SMediaTypeEntry
{
    LONG type = 0;
    CString displayName = "Unknown";
    CString internalName = "Unknown";
};

// An entry of the video table, with the frame-size granularity its compressor wants.
struct GRAPHKIT_API SVideoTypeEntry
{
    LONG type = 0;
    CString displayName = "Unknown";
    CString internalName = "Unknown";
    unsigned short blockSize = 1;
};

class GRAPHKIT_API CDirectShowSystem : public CBroadcaster
{
public:
    // A device of a category, with its names in the ANSI code page; the flag is always 0.
    typedef void (*DeviceCallback)(void* context, IMoniker* device, const char* displayName,
                                   const char* friendlyName, unsigned short flag);

    // Enumerates devices, compressors and the tables; the first registry becomes sSystem.
    CDirectShowSystem();
    ~CDirectShowSystem() override;
    // Everything listed is owned.
    CDirectShowSystem(const CDirectShowSystem&) = delete;
    CDirectShowSystem& operator=(const CDirectShowSystem&) = delete;

    static CDirectShowSystem* sSystem;

    // The Windows Media profiles (none in a plain registry): by version and exact name (version 0: any),
    // by index, and the one of the version (0: any) with those stream kinds whose total bit rate is
    // nearest, the first in list order of those as near. Borrowed; null when none.
    virtual int GetProfileCount();
    virtual CWmProfile* GetProfile(unsigned short version, const char* name);
    virtual CWmProfile* GetProfile(int index);
    virtual CWmProfile* FindCloseMatch(unsigned short version, ULONG bitrate, bool video, bool audio);
    // The bit rate of FindCloseMatch of any version, or 0.
    virtual ULONG FindClosestBitrate(ULONG bitrate, bool video, bool audio);
    bool HasProfile(unsigned short version);

    // Enumeration. Any failing step ends an enumeration quietly; a device whose names cannot be read is
    // passed over.
    void IteratorThroughDevices(GUID category, DeviceCallback callback);
    void PopulateVideoCaptures();
    void PopulateAudioCaptures();
    void PopulateVideoCompressors();
    void PopulateAudioCompressors();
    // Video compressors carry no settings: true.
    bool PopulateVideoCompressorSettings(CVideoCompressor* compressor);
    // From the filter's first output pin; false without one.
    bool PopulateAudioCompressorSettings(CAudioCompressor* compressor, IBaseFilter* filter);
    // One setting per wave format the pin offers; true when one was added.
    bool PopulateAudioCompressorSettings(CAudioCompressor* compressor, IPin* pin);
    // The PCM formats of the system's ACM Wrapper, as the compressor "ACM Wrapper".
    void AddAcmWrapper();

    // Devices; getters by index lend, or give null for a bad index.
    void AddVideoCaptureDevice(const char* friendlyName, const char* displayName);
    void AddVideoDevice(CVideoCaptureDevice* device);
    void RemoveVideoDevice(CVideoCaptureDevice* device);
    LONG GetVideoDeviceCount() const;
    CVideoCaptureDevice* GetVideoDevice(LONG index) const;
    void AddAudioCaptureDevice(const char* friendlyName, const char* displayName);
    void AddAudioDevice(CAudioCaptureDevice* device);
    void RemoveAudioDevice(CAudioCaptureDevice* device);
    LONG GetAudioDeviceCount() const;
    CAudioCaptureDevice* GetAudioDevice(LONG index) const;
    // The first audio device of the process-wide registry (not of this one) of exactly that name; null
    // when none, or when there is no process-wide registry.
    CAudioCaptureDevice* GetAudioDeviceByName(const char* name) const;
    // The first device's name, or "".
    CString FindFirstVideoCapture();
    // The first audio device's name, or "" (connector unchanged); connector: its "Microphone", else its
    // "Line-in", else its first input line.
    CString FindFirstAudioCapture(CString& connector);
    void ClearVideoCaptures();
    void ClearAudioCaptures();

    // Compressors.
    CVideoCompressor* CreateVideoCompressor(const char* name, unsigned short blockSize);
    CAudioCompressor* CreateAudioCompressor(const char* name);
    void AddVideoCompressor(CVideoCompressor* compressor);
    void RemoveVideoCompressor(CVideoCompressor* compressor);
    int GetVideoCompressorCount() const;
    CVideoCompressor* GetVideoCompressor(int index) const;
    void AddAudioCompressor(CAudioCompressor* compressor);
    void RemoveAudioCompressor(CAudioCompressor* compressor);
    int GetAudioCompressorCount() const;
    CAudioCompressor* GetAudioCompressor(int index) const;
    // By exact name, the last of several; by a type, the one named by its internal name.
    CVideoCompressor* FindVideoCompressor(const char* name) const;
    CAudioCompressor* FindAudioCompressor(const char* name) const;
    CVideoCompressor* FindVideoCompressor(EVideoType type) const;
    CAudioCompressor* FindAudioCompressor(EAudioType type) const;
    // The highest rate of the compressor that the ACM Wrapper also delivers (its own highest without one).
    ULONG GetHighestSampleRate(CAudioCompressor* compressor) const;
    void ClearVideoCompressors();
    void ClearAudioCompressors();

    // The type tables.
    void PopulateSplitterTypes();
    void PopulateVideoTypes();
    void PopulateAudioTypes();
    void AddSplitterType(ESplitterType type, const char* displayName);
    void AddVideoType(EVideoType type, const char* displayName, const char* internalName,
                      unsigned short blockSize);
    void AddAudioType(EAudioType type, const char* displayName, const char* internalName);
    void ClearSplitterTypes();
    void ClearVideoTypes();
    void ClearAudioTypes();
    // Names are "" and numbers 0 for what the tables do not hold; an index outside the video table gives
    // 1, one outside the audio table 2.
    int GetSplitterTypeCount() const;
    CString GetSplitterName(int index) const;
    CString GetSplitterTypeName(ESplitterType type) const;
    ESplitterType GetSplitterType(const char* displayName) const;
    int GetVideoTypeCount() const;
    CString GetVideoName(int index) const;
    CString GetVideoTypeName(EVideoType type) const;
    CString GetVideoInternalName(EVideoType type) const;
    EVideoType GetVideoType(const char* displayName) const;
    EVideoType GetVideoType(int index) const;
    int GetAudioTypeCount() const;
    CString GetAudioName(int index) const;
    CString GetAudioTypeName(EAudioType type) const;
    CString GetAudioInternalName(EAudioType type) const;
    EAudioType GetAudioType(const char* displayName) const;
    EAudioType GetAudioType(int index) const;

protected:
    CPointerList mVideoDevices;     // of owned CVideoCaptureDevice
    CPointerList mAudioDevices;     // of owned CAudioCaptureDevice
    CPointerList mVideoCompressors; // of owned CVideoCompressor
    CPointerList mAudioCompressors; // of owned CAudioCompressor; the "ACM Wrapper" last
    CPointerList mSplitterTypes;    // of owned SMediaTypeEntry
    CPointerList mVideoTypes;       // of owned SVideoTypeEntry
    CPointerList mAudioTypes;       // of owned SMediaTypeEntry
    CPointerList mProfiles;         // of CWmProfile, filled and emptied by CWindowsMediaSystem
};
