// The file writers: byte-stream samples land at their positions, media samples one after the other, and
// the target takes the new bytes only when the stream has ended, so a stopped graph leaves it as it was.

#include "com/ClassRegistry.h"
#include "com/TaskMemory.h"
#include "dshow/dshow.h"
#include "dshow/Events.h"
#include "dshow/testing/FilterHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

STestSample Bytes(const std::string& text, bool timed = false, LONGLONG position = 0)
{
    STestSample sample;
    sample.data.assign(text.begin(), text.end());
    sample.timed = timed;
    sample.start = position;
    sample.stop = position + LONGLONG(text.size());
    return sample;
}

CMediaType StreamType()
{
    CMediaType type(&MEDIATYPE_Stream);
    type.SetSubtype(&MEDIASUBTYPE_Avi);
    return type;
}

CMediaType AudioType()
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_MP3);
    return type;
}

class FileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dshow-filewriter-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mFolder = folder;
        mTarget = mFolder / "out.avi";
    }
    void TearDown() override { fs::remove_all(mFolder); }

    IBaseFilter* Create(REFCLSID clsid, const fs::path& path)
    {
        IBaseFilter* filter = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&filter)),
                  S_OK);
        IFileSinkFilter* sink = nullptr;
        EXPECT_EQ(filter->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink)), S_OK);
        const std::string text = path.string();
        EXPECT_EQ(sink->SetFileName(std::u16string(text.begin(), text.end()).c_str(), nullptr), S_OK);
        sink->Release();
        return filter;
    }

    // Names in the folder besides the target: no file is left behind.
    std::vector<std::string> Others()
    {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(mFolder))
            if (entry.path() != mTarget)
                others.push_back(entry.path().filename().string());
        return others;
    }

    fs::path mFolder;
    fs::path mTarget;
};

TEST_F(FileWriterTest, ByteStreamSamplesLandAtTheirPositionsAndReplaceTheTargetAtTheEnd)
{
    WriteFile(mTarget, "an older and much longer file that must go entirely");
    IBaseFilter* writer = Create(CLSID_FileWriter, mTarget);
    {
        CFilterHarness harness(writer);
        // A header left open, the body, then the header patched as a mux does when it ends.
        harness.Source()->AddStream(
            u"Output", {StreamType()},
            {Bytes("HEAD", true, 0), Bytes("body", true, 4), Bytes("tail", true, 8), Bytes("HD", true, 0)});
        ASSERT_EQ(harness.Connect(), S_OK);
        ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
    }
    EXPECT_EQ(Read(mTarget), "HDADbodytail");
    EXPECT_TRUE(Others().empty());
    IPassTime* passTime = nullptr;
    EXPECT_EQ(writer->QueryInterface(IID_IPassTime, reinterpret_cast<void**>(&passTime)), E_NOINTERFACE);
    writer->Release();
}

TEST_F(FileWriterTest, MediaSamplesFollowEachOtherAndTheSinkTellsTheTimePassed)
{
    IBaseFilter* sink = Create(CLSID_OutsideFileSink, mTarget);
    CFilterHarness harness(sink);
    STestSample first = Bytes("frame1", true, 0);
    first.stop = 260000;
    STestSample second = Bytes("frame2", true, 0); // media times are not positions
    second.start = 260000;
    second.stop = 520000;
    harness.Source()->AddStream(u"Output", {AudioType()}, {first, second, Bytes("untimed")});
    ASSERT_EQ(harness.Connect(), S_OK);
    ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
    EXPECT_EQ(Read(mTarget), "frame1frame2untimed");

    IPassTime* passTime = nullptr;
    ASSERT_EQ(sink->QueryInterface(IID_IPassTime, reinterpret_cast<void**>(&passTime)), S_OK);
    double seconds = 0;
    EXPECT_EQ(passTime->GetPassTime(&seconds), S_OK);
    EXPECT_DOUBLE_EQ(seconds, 0.052);
    passTime->Release();
    sink->Release();
}

TEST_F(FileWriterTest, AGraphStoppedBeforeTheEndLeavesTheTargetAsItWas)
{
    WriteFile(mTarget, "the file that was there");
    IBaseFilter* writer = Create(CLSID_FileWriter, mTarget);
    {
        CFilterHarness harness(writer);
        CTestSourceStream* stream =
            harness.Source()->AddStream(u"Output", {StreamType()}, {Bytes("new bytes", true, 0)});
        stream->SetRepeat(true); // a stream without end
        ASSERT_EQ(harness.Connect(), S_OK);
        ASSERT_EQ(harness.Control()->Run(), S_OK);
        // Bytes written, and the target as it was: a process killed now would leave it so too.
        for (int i = 0; i < 200 && Others().empty(); ++i)
            Sleep(5);
        ASSERT_EQ(Others().size(), 1u);
        for (int i = 0; i < 200 && fs::file_size(mFolder / Others()[0]) == 0; ++i)
            Sleep(5);
        EXPECT_GT(fs::file_size(mFolder / Others()[0]), 0u);
        EXPECT_EQ(Read(mTarget), "the file that was there");
        ASSERT_EQ(harness.Control()->Stop(), S_OK);
    }
    EXPECT_EQ(Read(mTarget), "the file that was there");
    EXPECT_TRUE(Others().empty());
    writer->Release();
}

TEST_F(FileWriterTest, ANameIsNeededInAFolderThatExistsAndChangesOnlyWhileStopped)
{
    IBaseFilter* writer = Create(CLSID_FileWriter, mFolder / "missing" / "out.avi");
    {
        CFilterHarness harness(writer);
        harness.Source()->AddStream(u"Output", {StreamType()}, {Bytes("x", true, 0)});
        ASSERT_EQ(harness.Connect(), S_OK);
        EXPECT_TRUE(FAILED(harness.Control()->Pause()));
        harness.Control()->Stop();
    }
    EXPECT_FALSE(fs::exists(mFolder / "missing"));

    IFileSinkFilter2* sink = nullptr;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter2, reinterpret_cast<void**>(&sink)), S_OK);
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE type{};
    ASSERT_EQ(sink->GetCurFile(&name, &type), S_OK);
    EXPECT_EQ(std::u16string(name), std::u16string(u"") + (mFolder / "missing" / "out.avi").u16string());
    CoTaskMemFree(name);
    FreeMediaType(type);
    EXPECT_EQ(sink->SetFileName(u"", nullptr), E_INVALIDARG);
    EXPECT_EQ(sink->SetMode(AM_FILE_OVERWRITE), S_OK);
    DWORD mode = 0;
    EXPECT_EQ(sink->GetMode(&mode), S_OK);
    EXPECT_EQ(mode, DWORD(AM_FILE_OVERWRITE));
    EXPECT_EQ(sink->SetMode(0x80), E_INVALIDARG);
    sink->Release();

    CFilterHarness harness(writer);
    CTestSourceStream* stream = harness.Source()->AddStream(u"Output", {StreamType()}, {Bytes("x", true, 0)});
    stream->SetRepeat(true);
    IFileSinkFilter* plain = nullptr;
    ASSERT_EQ(writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&plain)), S_OK);
    const std::string path = mTarget.string();
    ASSERT_EQ(plain->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr), S_OK);
    ASSERT_EQ(harness.Connect(), S_OK);
    ASSERT_EQ(harness.Control()->Run(), S_OK);
    EXPECT_EQ(plain->SetFileName(u"/tmp/other", nullptr), VFW_E_NOT_STOPPED);
    harness.Control()->Stop();
    plain->Release();
    writer->Release();
}

} // namespace
