#include "uikit/FilePrompterTypes.h"

#include "uikit/FilePrompter.h"

#include <initializer_list>

namespace
{
struct SFilter
{
    const char* pattern;
    const char* description;
};

const SFilter kAvi = {"*.avi", "Audio Visual Interleave (*.avi)"};
const SFilter kIvf = {"*.ivf", "Intel Video Technology (*.ivf)"};
const SFilter kMpegVideo = {"*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe",
                            "MPEG Video (*.mpg;*.mpeg;*.mp1;*.mp2;*.mpv;*.mpe;*.mpe)"};
const SFilter kWindowsMediaVideo = {"*.wmv;*.asf", "Windows Media Video (*.wmv;*.asf)"};
const SFilter kQuickTime = {"*.mov;*.qt", "QuickTime (*.mov;*.qt)"};
const SFilter kVcd = {"*.dat", "VCD Media File (*.dat)"};
const SFilter kDvd = {"*.vob", "DVD Media File (*.vob)"};
const SFilter kWav = {"*.wav", "Audio for Windows (*.wav)"};
const SFilter kAiff = {"*.aif;*.aifc;*.aiff", "MacOS AIFF (*.aif;*.aifc;*.aiff)"};
const SFilter kMpegAudio = {"*.mpa", "MPEG Audio"};
const SFilter kMp3 = {"*.mp3", "MPEG Layer-3 Audio(*.mp3)"};
const SFilter kWma = {"*.wma", "Windows Media Audio (*.wma)"};
const SFilter kAu = {"*.au;*.snd", "Sun Microsystems and NeXT Audio (*.au;*.snd)"};
const SFilter kOgg = {"*.ogg", "OGG Vorbis (*.ogg)"};
const SFilter kMpegSave = {"*.mpg", "MPEG Video (*.mpg)"};
const SFilter kWmvSave = {"*.wmv", "Windows Media Video (*.wmv)"};

void Add(CFilePrompter* prompter, const SFilter& filter)
{
    prompter->AddFilter(filter.pattern, filter.description);
}

void AddVideo(CFilePrompter* prompter)
{
    for (const SFilter* filter : {&kAvi, &kIvf, &kMpegVideo, &kWindowsMediaVideo, &kQuickTime, &kVcd})
        Add(prompter, *filter);
}
} // namespace

void UFilePrompterTypes::FillOpenPrompter(CFilePrompter* prompter, LONG flags, LONG type)
{
    if (!prompter)
        return;
    if (type == 1)
        AddVideo(prompter);
    else if (type == 2)
    {
        if (flags & 2)
            for (const SFilter* filter : {&kWav, &kAiff, &kMpegAudio, &kMp3, &kWma, &kAu, &kOgg})
                Add(prompter, *filter);
        if (flags & 1)
        {
            AddVideo(prompter);
            Add(prompter, kDvd);
        }
    }
}

void UFilePrompterTypes::FillSavePrompter(CFilePrompter* prompter, LONG type, ESplitterType container)
{
    if (!prompter)
        return;
    const SFilter* filter = nullptr;
    if (type == 1)
    {
        if (container == 1)
            filter = &kAvi;
        else if (container == 2)
            filter = &kMpegSave;
        else if (container == 4)
            filter = &kWmvSave;
    }
    else if (type == 2)
    {
        if (container == 1)
            filter = &kAvi;
        else if (container == 2)
            filter = &kMp3;
        else if (container == 4)
            filter = &kWmvSave;
        else if (container == 5)
            filter = &kWav;
        else if (container == 1000)
            filter = &kOgg;
    }
    if (filter)
        Add(prompter, *filter);
}
