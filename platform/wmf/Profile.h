#pragma once

// What a profile holds, as plain records: the runtime's COM objects wrap them, the system profiles are a
// table of them and the text form of profiles is made from them.

#include "wmf/WmSdk.h"

#include <string>
#include <vector>

namespace wmf
{
struct SStream
{
    GUID type = GUID_NULL; // WMMEDIATYPE_Video or WMMEDIATYPE_Audio
    WORD number = 0;
    std::u16string name;
    std::u16string connection;
    DWORD bitrate = 0;
    DWORD bufferWindow = 0;
    // The media type; the format block's bytes are held here.
    GUID subtype = GUID_NULL;
    BOOL fixedSizeSamples = FALSE;
    BOOL temporalCompression = FALSE;
    ULONG sampleSize = 0;
    GUID formatType = GUID_NULL;
    std::vector<BYTE> format;
    // Video only.
    LONGLONG maxKeyFrameSpacing = 0;
    DWORD quality = 0;

    bool IsVideo() const { return type == WMMEDIATYPE_Video; }
};

struct SProfile
{
    WMT_VERSION version = WMT_VER_8_0;
    std::u16string name;
    std::u16string description;
    std::vector<SStream> streams;
};

// Whether a stream's media type is one the runtime knows: video with a WMVIDEOINFOHEADER, audio with a
// whole WAVEFORMATEX, each under its type's format identifier.
bool IsValidMediaType(const SStream& stream);
bool IsKnownVersion(DWORD version);

// The text form of SaveProfile and LoadProfileByData: a line per field, names quoted, format blocks in
// hexadecimal. Load refuses a text that is not whole and consistent.
class UProfileText
{
public:
    static std::u16string Save(const SProfile& profile);
    static bool Load(const std::u16string& text, SProfile& profile);
};

// The system profiles of a version in their order; an empty list for an unknown version.
class USystemProfiles
{
public:
    static const std::vector<SProfile>& Get(WMT_VERSION version);
};

// The library's process-wide state, built and freed by its load and unload functions (Library.cpp).
void StartSystemProfiles();
void StopSystemProfiles();
} // namespace wmf
