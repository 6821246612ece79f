// The capture categories of the system device enumerator: the machine's V4L2 video devices and the ALSA
// cards' capture devices. A machine without any has empty categories.
//
// Display names: "@device:pnp:/dev/videoN\<name>" for video, "@device:cm:{audio input category}\<name>"
// for audio, so that the text after the first backslash is the device's friendly name.

#include "dshow/base/WideText.h"
#include "dshow/capture/Capture.h"
#include "dshow/capture/DeviceSource.h"
#include "dshow/devices/Devices.h"
#include "dshow/Guids.h"

#include <alsa/asoundlib.h>

extern "C"
{
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <string>

using dshowbase::Widen;

namespace
{

// Binds to the device's filter.
std::function<HRESULT(REFIID, void**)> Creator(const char* format, std::string url, std::string card)
{
    return [format, url = std::move(url), card = std::move(card)](REFIID iid, void** object)
    {
        HRESULT hr = S_OK;
        CDeviceSource* filter = CDeviceSource::Create(format, url, card, &hr);
        return dshow::HandOverFilter(filter, hr, iid, object);
    };
}

std::vector<dshow::SDevice> VideoDevices()
{
    std::vector<dshow::SDevice> devices;
    avdevice_register_all();
    const AVInputFormat* format = av_find_input_format("video4linux2");
    AVDeviceInfoList* list = nullptr;
    if (!format || avdevice_list_input_sources(format, nullptr, nullptr, &list) < 0 || !list)
        return devices;
    for (int i = 0; i < list->nb_devices; ++i)
    {
        const AVDeviceInfo* info = list->devices[i];
        if (!info->device_name)
            continue;
        dshow::SDevice device;
        const std::string name = info->device_description ? info->device_description : info->device_name;
        device.friendlyName = Widen(name.c_str());
        device.displayName = u"@device:pnp:" + Widen(info->device_name) + u"\\" + device.friendlyName;
        device.properties.push_back({u"DevicePath", Widen(info->device_name)});
        device.create = Creator("video4linux2", info->device_name, "");
        devices.push_back(std::move(device));
    }
    avdevice_free_list_devices(&list);
    return devices;
}

// Every PCM device of every card that captures; opened through the plug layer so that any rate the graph
// asks for can be had.
std::vector<dshow::SDevice> AudioDevices()
{
    std::vector<dshow::SDevice> devices;
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
    {
        snd_ctl_t* control = nullptr;
        const std::string cardName = "hw:" + std::to_string(card);
        if (snd_ctl_open(&control, cardName.c_str(), 0) < 0)
            continue;
        snd_ctl_card_info_t* cardInfo = nullptr;
        snd_ctl_card_info_alloca(&cardInfo);
        if (snd_ctl_card_info(control, cardInfo) < 0)
        {
            snd_ctl_close(control);
            continue;
        }
        const std::string id = snd_ctl_card_info_get_id(cardInfo);
        const std::string label = snd_ctl_card_info_get_name(cardInfo);
        for (int pcm = -1; snd_ctl_pcm_next_device(control, &pcm) == 0 && pcm >= 0;)
        {
            snd_pcm_info_t* pcmInfo = nullptr;
            snd_pcm_info_alloca(&pcmInfo);
            snd_pcm_info_set_device(pcmInfo, unsigned(pcm));
            snd_pcm_info_set_subdevice(pcmInfo, 0);
            snd_pcm_info_set_stream(pcmInfo, SND_PCM_STREAM_CAPTURE);
            if (snd_ctl_pcm_info(control, pcmInfo) < 0)
                continue; // plays only
            const std::string device = "CARD=" + id + ",DEV=" + std::to_string(pcm);
            const std::string friendly = label + ": " + snd_pcm_info_get_name(pcmInfo);
            dshow::SDevice entry;
            entry.friendlyName = Widen(friendly.c_str());
            entry.displayName =
                dshow::DeviceDisplayName(u"cm", CLSID_AudioInputDeviceCategory, entry.friendlyName);
            entry.properties.push_back({u"DevicePath", Widen(("hw:" + device).c_str())});
            entry.create = Creator("alsa", "plughw:" + device, "hw:CARD=" + id);
            devices.push_back(std::move(entry));
        }
        snd_ctl_close(control);
    }
    return devices;
}

} // namespace

void dshow::StartCaptureCategories()
{
    AddDeviceCategory(CLSID_VideoInputDeviceCategory, VideoDevices);
    AddDeviceCategory(CLSID_AudioInputDeviceCategory, AudioDevices);
}
