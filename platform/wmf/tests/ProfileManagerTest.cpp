#include "wmf/wmf.h"

#include "win32/Module.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// A reference that is released at the end of its scope.
template <typename T>
struct SRef
{
    T* p = nullptr;
    SRef() = default;
    SRef(const SRef&) = delete;
    ~SRef()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::u16string Name(IWMProfile* profile)
{
    DWORD length = 0;
    EXPECT_EQ(profile->GetName(nullptr, &length), S_OK);
    std::u16string name(length, u'\0');
    EXPECT_EQ(profile->GetName(name.data(), &length), S_OK);
    name.resize(length - 1);
    return name;
}

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end()); // the names are ASCII
}

std::u16string Save(IWMProfileManager* manager, IWMProfile* profile)
{
    DWORD length = 0;
    EXPECT_EQ(manager->SaveProfile(profile, nullptr, &length), S_OK);
    std::u16string text(length, u'\0');
    EXPECT_EQ(manager->SaveProfile(profile, text.data(), &length), S_OK);
    text.resize(length - 1);
    return text;
}

// What a stream holds, read through its interfaces.
struct SStreamFacts
{
    GUID type{};
    WORD number = 0;
    DWORD bitrate = 0;
    DWORD window = 0;
    std::vector<BYTE> mediaType; // the record and its format block, with the format pointer cleared
    LONGLONG spacing = -1;
    DWORD quality = 0;

    bool operator==(const SStreamFacts&) const = default;
};

SStreamFacts Facts(IWMStreamConfig* stream)
{
    SStreamFacts facts;
    EXPECT_EQ(stream->GetStreamType(&facts.type), S_OK);
    EXPECT_EQ(stream->GetStreamNumber(&facts.number), S_OK);
    EXPECT_EQ(stream->GetBitrate(&facts.bitrate), S_OK);
    EXPECT_EQ(stream->GetBufferWindow(&facts.window), S_OK);
    SRef<IWMMediaProps> props;
    EXPECT_EQ(stream->QueryInterface(IID_PPV_ARGS(&props)), S_OK);
    DWORD size = 0;
    EXPECT_EQ(props->GetMediaType(nullptr, &size), S_OK);
    facts.mediaType.resize(size);
    auto* type = reinterpret_cast<WM_MEDIA_TYPE*>(facts.mediaType.data());
    EXPECT_EQ(props->GetMediaType(type, &size), S_OK);
    EXPECT_EQ(type->pbFormat, reinterpret_cast<BYTE*>(type + 1));
    type->pbFormat = nullptr;
    SRef<IWMVideoMediaProps> video;
    if (SUCCEEDED(stream->QueryInterface(IID_PPV_ARGS(&video))))
    {
        EXPECT_EQ(video->GetMaxKeyFrameSpacing(&facts.spacing), S_OK);
        EXPECT_EQ(video->GetQuality(&facts.quality), S_OK);
    }
    return facts;
}

std::vector<SStreamFacts> Streams(IWMProfile* profile)
{
    std::vector<SStreamFacts> streams;
    DWORD count = 0;
    EXPECT_EQ(profile->GetStreamCount(&count), S_OK);
    for (DWORD i = 0; i < count; ++i)
    {
        SRef<IWMStreamConfig> stream;
        EXPECT_EQ(profile->GetStream(i, &stream), S_OK);
        streams.push_back(Facts(stream.p));
    }
    return streams;
}

class CProfileManagerTest : public testing::Test
{
protected:
    // The runtime as the system reaches it: by name, through its one export.
    void SetUp() override
    {
        mLibrary = LoadLibraryA("wmvcore.dll");
        ASSERT_TRUE(mLibrary);
        auto create =
            reinterpret_cast<PFN_WMCreateProfileManager>(GetProcAddress(mLibrary, "WMCreateProfileManager"));
        ASSERT_TRUE(create);
        ASSERT_EQ(create(&mManager), S_OK);
        ASSERT_EQ(mManager->QueryInterface(IID_PPV_ARGS(&mManager2)), S_OK);
    }
    void TearDown() override
    {
        if (mManager2)
            mManager2->Release();
        if (mManager)
            mManager->Release();
        if (mLibrary)
            FreeLibrary(mLibrary);
    }

    // Every system profile of a version, loaded.
    std::vector<IWMProfile*> Load(WMT_VERSION version)
    {
        EXPECT_EQ(mManager2->SetSystemProfileVersion(version), S_OK);
        DWORD count = 0;
        EXPECT_EQ(mManager->GetSystemProfileCount(&count), S_OK);
        std::vector<IWMProfile*> profiles(count);
        for (DWORD i = 0; i < count; ++i)
            EXPECT_EQ(mManager->LoadSystemProfile(i, &profiles[i]), S_OK);
        return profiles;
    }
    static void Release(std::vector<IWMProfile*>& profiles)
    {
        for (IWMProfile* profile : profiles)
            profile->Release();
        profiles.clear();
    }

    HMODULE mLibrary = nullptr;
    IWMProfileManager* mManager = nullptr;
    IWMProfileManager2* mManager2 = nullptr;
};

struct SVersion
{
    WMT_VERSION version;
    GUID subtype;
    AVCodecID encoder;
};
const SVersion kVersions[] = {
    {WMT_VER_4_0, WMMEDIASUBTYPE_MP43, AV_CODEC_ID_MSMPEG4V3},
    {WMT_VER_7_0, WMMEDIASUBTYPE_WMV1, AV_CODEC_ID_WMV1},
    {WMT_VER_8_0, WMMEDIASUBTYPE_WMV2, AV_CODEC_ID_WMV2},
    {WMT_VER_9_0, WMMEDIASUBTYPE_WMV2, AV_CODEC_ID_WMV2},
};

// FFmpeg's encoder takes the stream's settings: the profile names an encoder that exists here.
bool Encodable(const SStreamFacts& stream, AVCodecID videoEncoder)
{
    const auto* type = reinterpret_cast<const WM_MEDIA_TYPE*>(stream.mediaType.data());
    const BYTE* format = stream.mediaType.data() + sizeof(WM_MEDIA_TYPE);
    const bool video = stream.type == WMMEDIATYPE_Video;
    const AVCodec* codec = avcodec_find_encoder(video ? videoEncoder : AV_CODEC_ID_WMAV2);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context)
        return false;
    if (video)
    {
        WMVIDEOINFOHEADER info;
        memcpy(&info, format, sizeof info);
        context->width = info.bmiHeader.biWidth;
        context->height = info.bmiHeader.biHeight;
        context->time_base = {int(info.AvgTimePerFrame), 10000000};
        context->pix_fmt = AV_PIX_FMT_YUV420P;
    }
    else
    {
        WAVEFORMATEX wave;
        memcpy(&wave, format, sizeof wave);
        context->sample_rate = int(wave.nSamplesPerSec);
        av_channel_layout_default(&context->ch_layout, wave.nChannels);
        context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    }
    context->bit_rate = stream.bitrate;
    const bool opened = type->cbFormat > 0 && avcodec_open2(context, codec, nullptr) >= 0;
    avcodec_free_context(&context);
    return opened;
}

TEST_F(CProfileManagerTest, EveryVersionListsAudioAndVideoProfilesFfmpegCanEncode)
{
    WMT_VERSION version = WMT_VERSION(0);
    ASSERT_EQ(mManager2->GetSystemProfileVersion(&version), S_OK);
    EXPECT_EQ(version, WMT_VER_8_0);
    size_t total = 0;
    std::map<std::string, std::set<WMT_VERSION>> audioNames;
    for (const SVersion& expected : kVersions)
    {
        SCOPED_TRACE(expected.version);
        std::vector<IWMProfile*> profiles = Load(expected.version);
        total += profiles.size();
        std::set<std::u16string> names;
        size_t audioOnly = 0, withVideo = 0;
        for (IWMProfile* profile : profiles)
        {
            const std::u16string name = Name(profile);
            SCOPED_TRACE(Narrow(name));
            EXPECT_TRUE(names.insert(name).second) << "names are unique within a version";
            WMT_VERSION own = WMT_VERSION(0);
            EXPECT_EQ(profile->GetVersion(&own), S_OK);
            EXPECT_EQ(own, expected.version);
            const std::vector<SStreamFacts> streams = Streams(profile);
            std::set<WORD> numbers;
            bool audio = false, video = false;
            for (const SStreamFacts& stream : streams)
            {
                EXPECT_TRUE(numbers.insert(stream.number).second);
                const auto* type = reinterpret_cast<const WM_MEDIA_TYPE*>(stream.mediaType.data());
                const BYTE* format = stream.mediaType.data() + sizeof(WM_MEDIA_TYPE);
                EXPECT_EQ(type->majortype, stream.type);
                if (stream.type == WMMEDIATYPE_Video)
                {
                    video = true;
                    EXPECT_EQ(type->subtype, expected.subtype);
                    ASSERT_EQ(type->formattype, WMFORMAT_VideoInfo);
                    ASSERT_EQ(type->cbFormat, sizeof(WMVIDEOINFOHEADER));
                    WMVIDEOINFOHEADER info;
                    memcpy(&info, format, sizeof info);
                    EXPECT_EQ(info.dwBitRate, stream.bitrate);
                    EXPECT_EQ(info.bmiHeader.biCompression, expected.subtype.Data1);
                    EXPECT_EQ(info.rcTarget.right, info.bmiHeader.biWidth);
                    EXPECT_EQ(info.rcTarget.bottom, info.bmiHeader.biHeight);
                    EXPECT_GT(info.AvgTimePerFrame, 0);
                    EXPECT_GT(stream.spacing, 0);
                }
                else
                {
                    audio = true;
                    ASSERT_EQ(stream.type, WMMEDIATYPE_Audio);
                    EXPECT_EQ(type->subtype, WMMEDIASUBTYPE_WMAudioV2);
                    ASSERT_EQ(type->formattype, WMFORMAT_WaveFormatEx);
                    WAVEFORMATEX wave;
                    memcpy(&wave, format, sizeof wave);
                    EXPECT_EQ(wave.wFormatTag, WAVE_FORMAT_WMAUDIO2);
                    EXPECT_EQ(type->cbFormat, sizeof wave + wave.cbSize);
                    EXPECT_EQ(wave.nAvgBytesPerSec * 8, stream.bitrate);
                    EXPECT_EQ(wave.nBlockAlign, type->lSampleSize);
                    EXPECT_GT(wave.nBlockAlign, 0);
                }
                EXPECT_TRUE(Encodable(stream, expected.encoder));
            }
            EXPECT_TRUE(audio) << "every profile has sound";
            (video ? withVideo : audioOnly) += 1;
            if (!video)
                audioNames[Narrow(name)].insert(expected.version);
        }
        EXPECT_GE(audioOnly, 5u);
        EXPECT_GE(withVideo, 5u);
        Release(profiles);
    }
    EXPECT_GE(total, 36u);
    // The audio-only profiles are the same in every version, so a name can stand for several versions.
    size_t everywhere = 0;
    for (const auto& [name, versions] : audioNames)
        everywhere += versions.size() == std::size(kVersions);
    EXPECT_GE(everywhere, 5u);
}

TEST_F(CProfileManagerTest, SavedProfilesLoadBackTheSame)
{
    for (const SVersion& version : kVersions)
    {
        std::vector<IWMProfile*> profiles = Load(version.version);
        for (IWMProfile* profile : profiles)
        {
            SCOPED_TRACE(Narrow(Name(profile)));
            const std::u16string text = Save(mManager, profile);
            SRef<IWMProfile> loaded;
            ASSERT_EQ(mManager->LoadProfileByData(text.c_str(), &loaded), S_OK);
            EXPECT_EQ(Name(loaded.p), Name(profile));
            WMT_VERSION a = WMT_VERSION(0), b = WMT_VERSION(0);
            profile->GetVersion(&a);
            loaded->GetVersion(&b);
            EXPECT_EQ(a, b);
            EXPECT_TRUE(Streams(loaded.p) == Streams(profile));
            EXPECT_EQ(Save(mManager, loaded.p), text);
        }
        Release(profiles);
    }
    // Names and descriptions of any text survive too.
    SRef<IWMProfile> custom;
    ASSERT_EQ(mManager->CreateEmptyProfile(WMT_VER_7_0, &custom), S_OK);
    const std::u16string name = u"Quote \" backslash \\ line\nbreak \u00e9\U0001F3A5";
    ASSERT_EQ(custom->SetName(name.c_str()), S_OK);
    ASSERT_EQ(custom->SetDescription(u""), S_OK);
    SRef<IWMProfile> loaded;
    ASSERT_EQ(mManager->LoadProfileByData(Save(mManager, custom.p).c_str(), &loaded), S_OK);
    EXPECT_EQ(Name(loaded.p), name);
    DWORD count = 7;
    EXPECT_EQ(loaded->GetStreamCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(CProfileManagerTest, TextsThatAreNoWholeProfileAreRefused)
{
    SRef<IWMProfile> source;
    ASSERT_EQ(mManager2->SetSystemProfileVersion(WMT_VER_9_0), S_OK);
    DWORD count = 0;
    ASSERT_EQ(mManager->GetSystemProfileCount(&count), S_OK);
    ASSERT_EQ(mManager->LoadSystemProfile(count - 1, &source), S_OK); // with audio and video
    const std::u16string good = Save(mManager, source.p);
    auto replaced = [&](const std::u16string& from, const std::u16string& to)
    {
        std::u16string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos) << Narrow(from);
        return at == std::u16string::npos ? text : text.replace(at, from.size(), to);
    };
    const size_t streamAt = good.find(u"Stream\n");
    const size_t endAt = good.find(u"End\n") + 4;
    const std::u16string firstStream = good.substr(streamAt, endAt - streamAt);
    const struct
    {
        const char* what;
        std::u16string text;
    } cases[] = {
        {"empty", u""},
        {"another header", replaced(u"WMProfile 1", u"WMProfile 2")},
        {"unknown version", replaced(u"Version 0x00090000", u"Version 0x00050000")},
        {"no version", replaced(u"Version 0x00090000\n", u"")},
        {"a field twice", replaced(u"Description", u"Name \"x\"\nDescription")},
        {"an unknown field", replaced(u"Bitrate", u"Colour 3\nBitrate")},
        {"an open quote", replaced(u"Connection \"Audio\"", u"Connection \"Audio")},
        {"a bare quote inside", replaced(u"Connection \"Audio\"", u"Connection \"Au\"dio\"")},
        {"a bad escape", replaced(u"Name \"", u"Name \"\\q")},
        {"stream number 0", replaced(u"Number 1", u"Number 0")},
        {"stream number 64", replaced(u"Number 1", u"Number 64")},
        {"a stream number twice", good + firstStream},
        {"a bad identifier", replaced(u"Subtype {", u"Subtype {X")},
        {"an odd format", replaced(u"Format ", u"Format 0")},
        {"a short format", replaced(u"Format 6101", u"Format ")},
        {"video without quality", replaced(u"Quality 70\n", u"")},
        {"audio with quality", replaced(u"Type Audio\n", u"Type Audio\nQuality 70\n")},
        {"a negative bitrate", replaced(u"Bitrate ", u"Bitrate -")},
        {"an unclosed stream", good.substr(0, good.rfind(u"End\n"))},
        {"header after streams", good + u"Description \"x\"\n"},
        {"an empty line", good + u"\n"},
        {"a stream of no kind", replaced(u"Type Audio", u"Type Text")},
    };
    for (const auto& test : cases)
    {
        SRef<IWMProfile> loaded;
        loaded.p = reinterpret_cast<IWMProfile*>(1);
        EXPECT_EQ(mManager->LoadProfileByData(test.text.c_str(), &loaded), E_INVALIDARG) << test.what;
        EXPECT_EQ(loaded.p, nullptr) << test.what;
    }
    SRef<IWMProfile> loaded;
    EXPECT_EQ(mManager->LoadProfileByData(good.c_str(), &loaded), S_OK);
}

TEST_F(CProfileManagerTest, StreamsAreCopiesAndRemovedByNumber)
{
    std::vector<IWMProfile*> profiles = Load(WMT_VER_8_0);
    IWMProfile* both = profiles.back();
    ASSERT_EQ(Streams(both).size(), 2u);

    // A copy's change stays in the copy.
    {
        SRef<IWMStreamConfig> copy;
        ASSERT_EQ(both->GetStream(0, &copy), S_OK);
        DWORD before = Streams(both)[0].bitrate;
        EXPECT_EQ(copy->SetBitrate(before + 1), S_OK);
        EXPECT_EQ(Streams(both)[0].bitrate, before);
        SRef<IWMMediaProps> props;
        ASSERT_EQ(copy->QueryInterface(IID_PPV_ARGS(&props)), S_OK);
        WM_MEDIA_TYPE type{};
        type.majortype = WMMEDIATYPE_Video; // not the audio stream's kind
        EXPECT_EQ(props->SetMediaType(&type), E_INVALIDARG);
        SRef<IWMVideoMediaProps> video;
        EXPECT_EQ(copy->QueryInterface(IID_PPV_ARGS(&video)), E_NOINTERFACE); // audio
    }
    // As a writer that keeps only video removes the others.
    SRef<IWMStreamConfig> audio;
    ASSERT_EQ(both->GetStreamByNumber(1, &audio), S_OK);
    EXPECT_EQ(both->RemoveStream(audio.p), S_OK);
    EXPECT_EQ(both->RemoveStream(audio.p), E_INVALIDARG);
    const std::vector<SStreamFacts> left = Streams(both);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].type, WMMEDIATYPE_Video);
    SRef<IWMStreamConfig> none;
    EXPECT_EQ(both->GetStreamByNumber(1, &none), E_INVALIDARG);
    EXPECT_EQ(both->GetStream(1, &none), E_INVALIDARG);
    // The list is unchanged: a profile loaded again has both streams.
    SRef<IWMProfile> again;
    ASSERT_EQ(mManager->LoadSystemProfile(DWORD(profiles.size() - 1), &again), S_OK);
    EXPECT_EQ(Streams(again.p).size(), 2u);
    Release(profiles);
}

TEST_F(CProfileManagerTest, LengthsAndArgumentsAreChecked)
{
    SRef<IWMProfile> profile;
    ASSERT_EQ(mManager->LoadSystemProfile(0, &profile), S_OK);
    const std::u16string name = Name(profile.p);
    std::u16string buffer(name.size(), u'x');
    DWORD length = DWORD(name.size()); // one short of the terminator
    EXPECT_EQ(profile->GetName(buffer.data(), &length), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(length, name.size() + 1);
    DWORD saved = 10;
    WCHAR small[10];
    EXPECT_EQ(mManager->SaveProfile(profile.p, small, &saved), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_GT(saved, 10u);

    EXPECT_EQ(mManager2->SetSystemProfileVersion(WMT_VERSION(0x00050000)), E_INVALIDARG);
    WMT_VERSION version = WMT_VERSION(0);
    EXPECT_EQ(mManager2->GetSystemProfileVersion(&version), S_OK);
    EXPECT_EQ(version, WMT_VER_8_0);
    DWORD count = 0;
    ASSERT_EQ(mManager->GetSystemProfileCount(&count), S_OK);
    SRef<IWMProfile> none;
    EXPECT_EQ(mManager->LoadSystemProfile(count, &none), E_INVALIDARG);
    EXPECT_EQ(mManager->CreateEmptyProfile(WMT_VERSION(3), &none), E_INVALIDARG);
    EXPECT_EQ(mManager->LoadProfileByID(GUID_NULL, &none), E_INVALIDARG);
    EXPECT_EQ(mManager->LoadProfileByData(nullptr, &none), E_POINTER);
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(mManager->SaveProfile(nullptr, nullptr, &saved), E_POINTER);
}
} // namespace
