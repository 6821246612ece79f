#pragma once

// Devices the media system tests put into the device enumerator's categories (in the registry store of the
// test's OSTREL_HOME), each a filter of the test's own class: an audio capture device with two input
// lines that answer IAMAudioInputMixer (also one that streams a tone), and audio codecs whose output pin
// lists given wave formats.

#include "dshow/dshow.h"

#include <map>
#include <string>
#include <vector>

// {7B1E5D20-4C3A-4F61-8E27-1A9C3B5D6E01}
DEFINE_GUID(CLSID_SystemTestCapture, 0x7B1E5D20, 0x4C3A, 0x4F61, 0x8E, 0x27, 0x1A, 0x9C, 0x3B, 0x5D, 0x6E,
            0x01);
// {7B1E5D20-4C3A-4F61-8E27-1A9C3B5D6E02}, {...-6E03}
DEFINE_GUID(CLSID_SystemTestCodecA, 0x7B1E5D20, 0x4C3A, 0x4F61, 0x8E, 0x27, 0x1A, 0x9C, 0x3B, 0x5D, 0x6E,
            0x02);
DEFINE_GUID(CLSID_SystemTestCodecB, 0x7B1E5D20, 0x4C3A, 0x4F61, 0x8E, 0x27, 0x1A, 0x9C, 0x3B, 0x5D, 0x6E,
            0x03);

// {7B1E5D20-4C3A-4F61-8E27-1A9C3B5D6E04}: a capture device that streams, in real time and without end, a
// 440 Hz tone at 44100 Hz, 16 bits, stereo, with the two input lines of the other.
DEFINE_GUID(CLSID_SystemTestLiveCapture, 0x7B1E5D20, 0x4C3A, 0x4F61, 0x8E, 0x27, 0x1A, 0x9C, 0x3B, 0x5D, 0x6E,
            0x04);

// A wave format a test codec lists.
struct STestFormat
{
    DWORD rate;
    WORD channels;
    WORD bits;
    DWORD bitrate;
};

// What the capture device's input lines were told, by line name.
struct SMixerCalls
{
    BOOL enabled = FALSE;
    double level = 0.0;
    int calls = 0;
};

class USystemTestFilters
{
public:
    // The test classes join the platform's; once per process.
    static void Register();
    // The formats each codec class lists.
    static void SetFormats(REFCLSID codec, std::vector<STestFormat> formats);
    // A device in a category of the current registry store, binding to a new object of the class.
    static void AddDevice(REFCLSID category, const char* instance, const char* friendlyName, REFCLSID clsid);

    static std::map<std::string, SMixerCalls>& MixerCalls();
    // Capture filters made so far.
    static int CapturesMade();
};
