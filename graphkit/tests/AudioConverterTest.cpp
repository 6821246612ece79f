// The audio converter administrator: the sound of the WAV, MP3 and OGG clips (and of a video clip) into
// each audio container in the wanted format, with progress; what it refuses.

#include "EngineFixture.h"

#include "graphkit/AudioWriterAdministrator.h"
#include "graphkit/FileInputFilters.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
struct SSound
{
    const char* name;
    ESplitterType container;
};

const SSound kSounds[] = {
    {"wav-pcm16.wav", SplitterTypeWav},
    {"wav-adpcm.wav", SplitterTypeWav},
    {"mp3-stereo.mp3", SplitterTypeMpeg1},
    {"ogg-vorbis.ogg", SplitterTypeOgg},
};

struct SFormat
{
    ULONG rate;
    unsigned short channels, bits;
};

void Configure(CAudioConverterAdministrator& task, const SSound& sound, const std::string& output,
               ESplitterType container, SFormat format)
{
    const std::string input = Clip(sound.name);
    task.SetInputFile(input.c_str());
    task.SetInputSplitterType(sound.container);
    task.SetInputDuration(std::atof(ProbeEntry(input, "format", "duration").c_str()));
    task.SetFilePath(output.c_str());
    task.SetSplitterType(container);
    task.SetSampleRate(format.rate);
    task.SetChannelCount(format.channels);
    task.SetBitsPerSample(format.bits);
}
} // namespace

TEST(AudioConverter, EverySoundIntoEveryAudioContainerInTheWantedFormat)
{
    CTemporaryHome home;
    CTaskWindow window;
    struct SContainer
    {
        ESplitterType type;
        const char* extension;
        const char* codec; // null: the PCM of the wanted bits
    };
    const SContainer containers[] = {
        {SplitterTypeWav, "wav", nullptr},
        {SplitterTypeAvi, "avi", nullptr},
        {SplitterTypeMpeg1, "mp3", "mp3"},
        {SplitterTypeOgg, "ogg", "vorbis"},
    };
    const SFormat formats[] = {{22050, 2, 16}, {44100, 1, 8}};
    for (const SSound& sound : kSounds)
        for (const SContainer& container : containers)
            for (const SFormat& format : formats)
            {
                if (container.codec && format.bits == 8)
                    continue; // the encoders take 16-bit sound
                SCOPED_TRACE(std::string(sound.name) + " to " + container.extension + " at " +
                             std::to_string(format.rate) + "/" + std::to_string(format.channels) + "/" +
                             std::to_string(format.bits));
                const std::string output = OutputFolder(home) + "/out." + container.extension;
                CAudioConverterAdministrator task;
                Configure(task, sound, output, container.type, format);
                double progress = 0;
                ASSERT_TRUE(window.RunToCompletion(
                    task, 60, [&] { progress = std::max(progress, task.GetProgress()); }));
                task.Release();
                const std::string codec =
                    container.codec ? container.codec : (format.bits == 8 ? "pcm_u8" : "pcm_s16le");
                EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"),
                          codec + "\n" + std::to_string(format.rate) + "\n" +
                              std::to_string(format.channels));
                const double duration = std::atof(ProbeEntry(Clip(sound.name), "format", "duration").c_str());
                EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), duration, 0.1);
                EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "");
                // Every writer here tells how far it has written.
                EXPECT_NEAR(progress, 1.0, 0.1);
                std::filesystem::remove(output);
            }
}

TEST(AudioConverter, TheSoundOfAVideoClipAlone)
{
    CTemporaryHome home;
    CTaskWindow window;
    const std::string output = OutputFolder(home) + "/sound.wav";
    CAudioConverterAdministrator task;
    Configure(task, {"avi-mpeg4-mp3.avi", SplitterTypeAvi}, output, SplitterTypeWav, {22050, 2, 16});
    // Not handed on to the stage of an audio writer.
    task.SetUseOriginal(true);
    task.SetVideoWindow(window.Window());
    ASSERT_TRUE(task.Create());
    auto* stage = static_cast<CFileInputFilters*>(task.GetInputStage());
    EXPECT_EQ(stage->GetVideoDecoder(), nullptr);
    EXPECT_NE(stage->GetAudioDecoder(), nullptr);
    EXPECT_TRUE(InGraph(*task.GetGraph(), "Acm Converter"));
    task.Release();
    ASSERT_TRUE(window.RunToCompletion(task));
    task.Release();
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n2");
    EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "");
}

TEST(AudioConverter, WhatItRefuses)
{
    CTemporaryHome home;
    const std::string folder = OutputFolder(home);
    const std::string input = folder + "/sound.wav";
    std::filesystem::copy_file(Clip("wav-pcm16.wav"), input);
    const auto size = std::filesystem::file_size(input);
    struct SCase
    {
        const char* why;
        std::string output;
        ESplitterType container;
        ESplitterType input;
        bool isInput;
    };
    const SCase cases[] = {
        {"the input itself", input, SplitterTypeWav, SplitterTypeWav, true},
        {"the input by another path", folder + "/../output/./sound.wav", SplitterTypeAvi, SplitterTypeWav,
         true},
        {"a container without audio writer", folder + "/out.vob", SplitterTypeMpeg2, SplitterTypeWav, false},
        {"an input stage that cannot read it", folder + "/out.wav", SplitterTypeWav, SplitterTypeOgg, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        CAudioConverterAdministrator task;
        Configure(task, {"wav-pcm16.wav", c.input}, c.output, c.container, {22050, 2, 16});
        task.SetInputFile(input.c_str());
        EXPECT_FALSE(task.Create());
        EXPECT_EQ(task.GetGraph(), nullptr);
        EXPECT_EQ(std::filesystem::file_size(input), size);
        if (!c.isInput)
        {
            EXPECT_FALSE(std::filesystem::exists(c.output)) << c.output;
        }
    }
    EXPECT_TRUE(
        CAudioWriterAdministrator::IsSameFile(input.c_str(), (folder + "/../output/sound.wav").c_str()));
    EXPECT_FALSE(CAudioWriterAdministrator::IsSameFile(input.c_str(), (folder + "/SOUND.wav").c_str()));
    // Neither exists: the same path once resolved.
    EXPECT_TRUE(CAudioWriterAdministrator::IsSameFile((folder + "/a/../new.wav").c_str(),
                                                      (folder + "/new.wav").c_str()));
}

TEST(AudioConverter, WindowsMediaAudioOfTheProfile)
{
    CTemporaryHome home;
    CTaskWindow window;
    CWindowsMediaSystem system;
    // Without a name: the profile of sound alone nearest 64 kilobits a second.
    CWmProfile* profile = system.FindCloseMatch(0, 65536, false, true);
    ASSERT_NE(profile, nullptr);
    const std::string name = profile->GetName().GetString();
    // "WMA v2 audio 64 Kbps, 44.1 kHz stereo": the format the profile decides.
    double kilohertz = 0;
    char channels[16] = {};
    const size_t comma = name.find(", ");
    ASSERT_NE(comma, std::string::npos) << name;
    ASSERT_EQ(std::sscanf(name.c_str() + comma, ", %lf kHz %15s", &kilohertz, channels), 2) << name;
    const std::string format =
        std::to_string(int(kilohertz * 1000 + 0.5)) + "\n" + (std::string(channels) == "mono" ? "1" : "2");
    for (const SSound& sound : kSounds)
    {
        SCOPED_TRACE(sound.name);
        const std::string output = OutputFolder(home) + "/out.wma";
        CAudioConverterAdministrator task;
        Configure(task, sound, output, SplitterTypeWindowsMedia, {22050, 2, 16});
        double progress = 0;
        ASSERT_TRUE(
            window.RunToCompletion(task, 60, [&] { progress = std::max(progress, task.GetProgress()); }));
        task.Release();
        EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "wmav2\n" + format);
        EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "");
        const double duration = std::atof(ProbeEntry(Clip(sound.name), "format", "duration").c_str());
        EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), duration, 0.2);
        EXPECT_NEAR(progress, 1.0, 0.1);
        std::filesystem::remove(output);
    }
}
