#pragma once

// The input lines of an ALSA card: its mixer's controls that capture, under the names the system looks
// for ("Mic" is "Microphone", "Line" is "Line-in", "CD" is "CD Audio"). Switching a line on enables its
// capture switch and, where the card chooses its source by a "Capture Source" list, selects it there; a
// level of AMF_AUTOMATICGAIN turns the card's automatic gain control on when it has one. Internal to the
// library.

#include "win32/Types.h"

#include <mutex>
#include <string>
#include <vector>

struct _snd_mixer;
struct _snd_mixer_elem;

class CMixerLines
{
public:
    // The card by its ALSA name ("hw:CARD=id"); no lines when it cannot be opened.
    explicit CMixerLines(const std::string& card);
    ~CMixerLines();
    CMixerLines(const CMixerLines&) = delete;
    CMixerLines& operator=(const CMixerLines&) = delete;

    const std::vector<std::string>& Names() const { return mNames; }

    HRESULT SetEnable(int line, bool enable);
    HRESULT GetEnable(int line, bool* enable);
    // 0.0 to 1.0 of the line's capture range, or AMF_AUTOMATICGAIN.
    HRESULT SetLevel(int line, double level);
    HRESULT GetLevel(int line, double* level);

    // The system's name of a mixer control.
    static std::string LineName(const std::string& control);

private:
    // The line's control; under the lock.
    HRESULT Control(int line, _snd_mixer_elem** elem);

    std::mutex mLock;
    _snd_mixer* mMixer = nullptr;
    std::vector<std::string> mNames;
    std::vector<std::string> mControls; // the ALSA control of each line
    std::vector<int> mIndexes;
};
