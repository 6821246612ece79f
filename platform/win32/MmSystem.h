#pragma once

// Wave output: PCM blocks queued to the default sound device (ALSA's "default"), played in order, each
// reported done through the open's callback. Without a sound device a null device takes the blocks
// instead and consumes them at the format's real rate, so playback timing holds either way.

#include "win32/Export.h"
#include "win32/Time.h"
#include "win32/Types.h"

DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEOUT* LPHWAVEOUT;

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NOMEM 7u
#define MMSYSERR_INVALFLAG 10u
#define MMSYSERR_INVALPARAM 11u
#define WAVERR_BADFORMAT 32u
#define WAVERR_STILLPLAYING 33u
#define WAVERR_UNPREPARED 34u

#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_QUERY 0x00000001u
#define CALLBACK_TYPEMASK 0x00070000u
#define CALLBACK_NULL 0x00000000u
#define CALLBACK_FUNCTION 0x00030000u

#define WOM_OPEN 0x3BB
#define WOM_CLOSE 0x3BC
#define WOM_DONE 0x3BD

#define WAVE_FORMAT_PCM 1

#define WHDR_DONE 0x00000001u
#define WHDR_PREPARED 0x00000002u
#define WHDR_BEGINLOOP 0x00000004u
#define WHDR_ENDLOOP 0x00000008u
#define WHDR_INQUEUE 0x00000010u

// 18 bytes, as media types and wave files store it; cbSize counts the format bytes that follow.
#pragma pack(push, 1)
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

struct WAVEHDR
{
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;

// Runs on the device's own thread. It may not call the wave functions of its device: hand the work to
// another thread instead.
typedef void(CALLBACK* LPWAVECALLBACK)(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                       DWORD_PTR param2);

extern "C"
{
    // Device WAVE_MAPPER or 0, PCM of 8 or 16 bits with 1 to 8 channels; the callback is null or a
    // function (CALLBACK_FUNCTION), which receives WOM_OPEN, WOM_DONE (param1: the header) and WOM_CLOSE.
    WIN32_API MMRESULT WINAPI waveOutOpen(LPHWAVEOUT device, UINT deviceId, LPCWAVEFORMATEX format,
                                          DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    // Fails with WAVERR_STILLPLAYING while blocks are queued or playing.
    WIN32_API MMRESULT WINAPI waveOutClose(HWAVEOUT device);
    WIN32_API MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
    // Fails with WAVERR_STILLPLAYING while the block is queued.
    WIN32_API MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
    // Queues a prepared block; WHDR_DONE is set and WOM_DONE sent once it has been consumed.
    WIN32_API MMRESULT WINAPI waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size);
}
