#include "dshow/capture/MixerLines.h"

#include "com/ComError.h"
#include "dshow/WriterInterfaces.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstring>

namespace
{

snd_mixer_elem_t* FindControl(snd_mixer_t* mixer, const std::string& name, int index)
{
    if (!mixer)
        return nullptr;
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_name(id, name.c_str());
    snd_mixer_selem_id_set_index(id, unsigned(index));
    return snd_mixer_find_selem(mixer, id);
}

// The card's automatic gain control, when it has one.
snd_mixer_elem_t* FindAutomaticGain(snd_mixer_t* mixer)
{
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem))
    {
        const char* name = snd_mixer_selem_get_name(elem);
        if (name && strstr(name, "Auto Gain") &&
            (snd_mixer_selem_has_capture_switch(elem) || snd_mixer_selem_has_playback_switch(elem)))
            return elem;
    }
    return nullptr;
}

} // namespace

std::string CMixerLines::LineName(const std::string& control)
{
    if (control == "Mic")
        return "Microphone";
    if (control == "Line")
        return "Line-in";
    if (control == "CD")
        return "CD Audio";
    return control;
}

CMixerLines::CMixerLines(const std::string& card)
{
    snd_mixer_t* mixer = nullptr;
    if (card.empty() || snd_mixer_open(&mixer, 0) < 0)
        return;
    if (snd_mixer_attach(mixer, card.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0)
    {
        snd_mixer_close(mixer);
        return;
    }
    mMixer = mixer;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem))
    {
        if (!snd_mixer_selem_is_active(elem))
            continue;
        const std::string name = snd_mixer_selem_get_name(elem);
        // "Capture" is the card's master capture level, not a line; enumerated controls choose lines.
        if (name == "Capture" || snd_mixer_selem_is_enumerated(elem))
            continue;
        if (!snd_mixer_selem_has_capture_switch(elem) && !snd_mixer_selem_has_capture_volume(elem))
            continue;
        mNames.push_back(LineName(name));
        mControls.push_back(name);
        mIndexes.push_back(int(snd_mixer_selem_get_index(elem)));
    }
}

CMixerLines::~CMixerLines()
{
    if (mMixer)
        snd_mixer_close(mMixer);
}

HRESULT CMixerLines::Control(int line, snd_mixer_elem_t** elem)
{
    if (line < 0 || size_t(line) >= mControls.size())
        return E_INVALIDARG;
    *elem = FindControl(mMixer, mControls[size_t(line)], mIndexes[size_t(line)]);
    return *elem ? S_OK : E_FAIL;
}

HRESULT CMixerLines::SetEnable(int line, bool enable)
{
    std::lock_guard<std::mutex> guard(mLock);
    snd_mixer_elem_t* elem = nullptr;
    if (HRESULT hr = Control(line, &elem); FAILED(hr))
        return hr;
    if (snd_mixer_selem_has_capture_switch(elem) &&
        snd_mixer_selem_set_capture_switch_all(elem, enable ? 1 : 0) < 0)
        return E_FAIL;
    if (!enable)
        return S_OK;
    // A card that captures from one source at a time chooses it in its source list.
    for (snd_mixer_elem_t* source = snd_mixer_first_elem(mMixer); source;
         source = snd_mixer_elem_next(source))
    {
        if (!snd_mixer_selem_is_enumerated(source) || !snd_mixer_selem_is_enum_capture(source))
            continue;
        const int items = snd_mixer_selem_get_enum_items(source);
        for (int item = 0; item < items; ++item)
        {
            char text[64] = {};
            if (snd_mixer_selem_get_enum_item_name(source, unsigned(item), sizeof text, text) == 0 &&
                mControls[size_t(line)] == text)
                snd_mixer_selem_set_enum_item(source, SND_MIXER_SCHN_MONO, unsigned(item));
        }
    }
    return S_OK;
}

HRESULT CMixerLines::GetEnable(int line, bool* enable)
{
    std::lock_guard<std::mutex> guard(mLock);
    snd_mixer_elem_t* elem = nullptr;
    if (HRESULT hr = Control(line, &elem); FAILED(hr))
        return hr;
    int value = 1;
    if (snd_mixer_selem_has_capture_switch(elem))
        snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &value);
    *enable = value != 0;
    return S_OK;
}

HRESULT CMixerLines::SetLevel(int line, double level)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (line < 0 || size_t(line) >= mControls.size())
        return E_INVALIDARG;
    if (level == AMF_AUTOMATICGAIN)
    {
        snd_mixer_elem_t* gain = FindAutomaticGain(mMixer);
        if (!gain)
            return S_OK; // the card keeps its level
        if (snd_mixer_selem_has_capture_switch(gain))
            return snd_mixer_selem_set_capture_switch_all(gain, 1) < 0 ? E_FAIL : S_OK;
        return snd_mixer_selem_set_playback_switch_all(gain, 1) < 0 ? E_FAIL : S_OK;
    }
    if (level < 0.0 || level > 1.0)
        return E_INVALIDARG;
    snd_mixer_elem_t* elem = nullptr;
    if (HRESULT hr = Control(line, &elem); FAILED(hr))
        return hr;
    if (!snd_mixer_selem_has_capture_volume(elem))
        return E_NOTIMPL;
    long low = 0, high = 0;
    snd_mixer_selem_get_capture_volume_range(elem, &low, &high);
    const long value = low + std::lround(level * double(high - low));
    return snd_mixer_selem_set_capture_volume_all(elem, value) < 0 ? E_FAIL : S_OK;
}

HRESULT CMixerLines::GetLevel(int line, double* level)
{
    std::lock_guard<std::mutex> guard(mLock);
    snd_mixer_elem_t* elem = nullptr;
    if (HRESULT hr = Control(line, &elem); FAILED(hr))
        return hr;
    if (!snd_mixer_selem_has_capture_volume(elem))
        return E_NOTIMPL;
    long low = 0, high = 0, value = 0;
    snd_mixer_selem_get_capture_volume_range(elem, &low, &high);
    snd_mixer_selem_get_capture_volume(elem, SND_MIXER_SCHN_FRONT_LEFT, &value);
    *level = high > low ? double(value - low) / double(high - low) : 0.0;
    return S_OK;
}
