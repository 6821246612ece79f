#include "win32/MmSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
WAVEFORMATEX Pcm(WORD channels, WORD bits, DWORD rate)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.wBitsPerSample = bits;
    format.nSamplesPerSec = rate;
    format.nBlockAlign = WORD(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// What the callback saw, in order.
struct SEvents
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<UINT> messages;
    std::vector<WAVEHDR*> done;
    std::vector<DWORD> doneFlags;

    bool WaitForDone(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return done.size() >= count; });
    }
};

void CALLBACK Record(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    auto* events = reinterpret_cast<SEvents*>(instance);
    {
        std::lock_guard<std::mutex> lock(events->mutex);
        events->messages.push_back(message);
        if (message == WOM_DONE)
        {
            auto* header = reinterpret_cast<WAVEHDR*>(param1);
            events->done.push_back(header);
            events->doneFlags.push_back(header->dwFlags);
        }
    }
    events->changed.notify_all();
}

// This machine's blocks go to the null device unless ALSA lists a sound card.
bool HasSoundCard()
{
    std::ifstream cards("/proc/asound/cards");
    std::stringstream text;
    text << cards.rdbuf();
    return cards && text.str().find("no soundcards") == std::string::npos && !text.str().empty();
}

TEST(WaveOutTest, OpenChecksDeviceFormatAndCallbackKind)
{
    struct SCase
    {
        const char* name;
        UINT device;
        WAVEFORMATEX format;
        DWORD flags;
        MMRESULT result;
    };
    WAVEFORMATEX badTag = Pcm(2, 16, 44100);
    badTag.wFormatTag = 2;
    WAVEFORMATEX badAlign = Pcm(2, 16, 44100);
    badAlign.nBlockAlign = 2;
    WAVEFORMATEX badRate = Pcm(2, 16, 44100);
    badRate.nAvgBytesPerSec = 44100;
    const SCase cases[] = {
        {"stereo 16-bit query", WAVE_MAPPER, Pcm(2, 16, 44100), WAVE_FORMAT_QUERY, MMSYSERR_NOERROR},
        {"mono 8-bit query on device 0", 0, Pcm(1, 8, 8000), WAVE_FORMAT_QUERY, MMSYSERR_NOERROR},
        {"no such device", 3, Pcm(2, 16, 44100), WAVE_FORMAT_QUERY, MMSYSERR_BADDEVICEID},
        {"not PCM", WAVE_MAPPER, badTag, WAVE_FORMAT_QUERY, WAVERR_BADFORMAT},
        {"24 bits", WAVE_MAPPER, Pcm(2, 24, 44100), WAVE_FORMAT_QUERY, WAVERR_BADFORMAT},
        {"block align not channels x bytes", WAVE_MAPPER, badAlign, WAVE_FORMAT_QUERY, WAVERR_BADFORMAT},
        {"byte rate not rate x block align", WAVE_MAPPER, badRate, WAVE_FORMAT_QUERY, WAVERR_BADFORMAT},
        {"window callback", WAVE_MAPPER, Pcm(2, 16, 44100), 0x00010000u, MMSYSERR_INVALFLAG},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(waveOutOpen(nullptr, c.device, &c.format, 0, 0, c.flags), c.result) << c.name;
}

TEST(WaveOutTest, BlocksPlayInOrderAtTheirRealRate)
{
    SEvents events;
    const WAVEFORMATEX format = Pcm(1, 8, 8000); // 8000 bytes a second: 400 bytes last 50 ms
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(Record),
                          reinterpret_cast<DWORD_PTR>(&events), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);

    std::vector<char> samples(3 * 400, char(0x80));
    WAVEHDR headers[3] = {};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
    {
        headers[i].lpData = samples.data() + i * 400;
        headers[i].dwBufferLength = 400;
        ASSERT_EQ(waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    ASSERT_TRUE(events.WaitForDone(3));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (!HasSoundCard())
    {
        EXPECT_GE(elapsed, std::chrono::milliseconds(140))
            << "the null device consumed faster than real time";
    }

    {
        std::lock_guard<std::mutex> lock(events.mutex);
        ASSERT_EQ(events.messages.front(), UINT(WOM_OPEN));
        EXPECT_EQ(events.done, (std::vector<WAVEHDR*>{&headers[0], &headers[1], &headers[2]}));
        for (DWORD flags : events.doneFlags)
            EXPECT_EQ(flags, WHDR_PREPARED | WHDR_DONE);
    }
    for (WAVEHDR& header : headers)
    {
        EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        EXPECT_EQ(header.dwFlags, WHDR_DONE);
    }
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    std::lock_guard<std::mutex> lock(events.mutex);
    EXPECT_EQ(events.messages.back(), UINT(WOM_CLOSE));
    EXPECT_EQ(events.messages.size(), 5u);
}

TEST(WaveOutTest, QueuedBlocksHoldTheirHeadersAndTheDevice)
{
    SEvents events;
    const WAVEFORMATEX format = Pcm(2, 16, 44100);
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(Record),
                          reinterpret_cast<DWORD_PTR>(&events), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    std::vector<char> samples(17640); // 100 ms
    WAVEHDR header{};
    header.lpData = samples.data();
    header.dwBufferLength = DWORD(samples.size());

    EXPECT_EQ(waveOutWrite(device, &header, sizeof(WAVEHDR)), WAVERR_UNPREPARED);
    EXPECT_EQ(waveOutPrepareHeader(device, &header, sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(device, &header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);

    ASSERT_TRUE(events.WaitForDone(1));
    EXPECT_EQ(waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutPrepareHeader(device, &header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
}
} // namespace
