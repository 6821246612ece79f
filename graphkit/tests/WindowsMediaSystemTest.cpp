// The Windows Media system: the runtime's system profiles of versions 4, 7, 8 and 9 with their facts,
// look-ups by name and by the nearest bit rate, and copies of a profile that outlive the system.

#include "GraphFixture.h"

#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

// The kinds of the profile's streams, in order.
std::vector<GUID> StreamKinds(IWMProfile* profile)
{
    std::vector<GUID> kinds;
    DWORD count = 0;
    profile->GetStreamCount(&count);
    for (DWORD i = 0; i < count; ++i)
    {
        IWMStreamConfig* stream = nullptr;
        profile->GetStream(i, &stream);
        GUID kind = GUID_NULL;
        stream->GetStreamType(&kind);
        kinds.push_back(kind);
        stream->Release();
    }
    return kinds;
}

class WindowsMediaSystemTest : public ::testing::Test
{
protected:
    CTemporaryHome mHome;
};

TEST_F(WindowsMediaSystemTest, ListsTheSystemProfilesOfEveryVersionWithTheirFacts)
{
    CWindowsMediaSystem system;
    ASSERT_GT(system.GetProfileCount(), 0);
    unsigned short last = 0;
    std::set<unsigned short> versions;
    for (int i = 0; i < system.GetProfileCount(); ++i)
    {
        CWmProfile* profile = system.GetProfile(i);
        EXPECT_GE(profile->GetVersion(), last); // 4, then 7, 8 and 9
        last = profile->GetVersion();
        versions.insert(last);
        EXPECT_FALSE(profile->GetName().IsEmpty());
        // The facts are those of the runtime's profile.
        std::vector<GUID> kinds = StreamKinds(profile->GetProfile());
        EXPECT_EQ(profile->HasVideo(), std::count(kinds.begin(), kinds.end(), WMMEDIATYPE_Video) > 0);
        EXPECT_EQ(profile->HasAudio(), std::count(kinds.begin(), kinds.end(), WMMEDIATYPE_Audio) > 0);
        ULONG total = 0;
        for (DWORD s = 0; s < kinds.size(); ++s)
        {
            IWMStreamConfig* stream = nullptr;
            profile->GetProfile()->GetStream(s, &stream);
            DWORD bitrate = 0;
            stream->GetBitrate(&bitrate);
            total += bitrate;
            stream->Release();
        }
        EXPECT_EQ(profile->GetBitrate(), total);
    }
    EXPECT_EQ(versions, (std::set<unsigned short>{4, 7, 8, 9}));
    for (unsigned short version : {4, 7, 8, 9})
        EXPECT_TRUE(system.HasProfile(version));
    EXPECT_FALSE(system.HasProfile(5));
    EXPECT_EQ(system.GetProfile(system.GetProfileCount()), nullptr);
}

TEST_F(WindowsMediaSystemTest, ProfilesAreFoundByNameAndByTheNearestBitrate)
{
    CWindowsMediaSystem system;
    // A name of version 4 alone: any version finds it, version 9 does not.
    CWmProfile* old = nullptr;
    for (int i = 0; i < system.GetProfileCount() && !old; ++i)
        if (system.GetProfile(i)->GetVersion() == 4 && system.GetProfile(i)->HasVideo())
            old = system.GetProfile(i);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(system.GetProfile(0, old->GetName()), old);
    EXPECT_EQ(system.GetProfile(4, old->GetName()), old);
    EXPECT_EQ(system.GetProfile(9, old->GetName()), nullptr);
    EXPECT_EQ(system.GetProfile(0, "No such profile"), nullptr);

    // The nearest of the stream kinds asked, the first listed of two as near.
    for (unsigned short version : {0, 8, 9})
        for (bool video : {false, true})
        {
            const ULONG wanted = 100000;
            CWmProfile* expected = nullptr;
            ULONG best = 0;
            for (int i = 0; i < system.GetProfileCount(); ++i)
            {
                CWmProfile* profile = system.GetProfile(i);
                if (profile->HasVideo() != video || !profile->HasAudio() ||
                    (version && profile->GetVersion() != version))
                    continue;
                const ULONG distance = ULONG(std::labs(long(profile->GetBitrate()) - long(wanted)));
                if (!expected || distance < best)
                {
                    expected = profile;
                    best = distance;
                }
            }
            CWmProfile* found = system.FindCloseMatch(version, wanted, video, true);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found, expected);
            if (version)
            {
                EXPECT_EQ(found->GetVersion(), version);
            }
        }
    EXPECT_EQ(system.FindClosestBitrate(1, false, true),
              system.FindCloseMatch(0, 1, false, true)->GetBitrate());
    EXPECT_EQ(system.FindCloseMatch(0, 100000, true, false), nullptr); // no profile of pictures alone
    EXPECT_EQ(system.FindClosestBitrate(100000, true, false), 0u);
}

TEST_F(WindowsMediaSystemTest, APicturesOnlyCopyLeavesTheListedProfileAndOutlivesTheSystem)
{
    std::unique_ptr<CWmProfile> copy;
    {
        CWindowsMediaSystem system;
        CWmProfile* listed = system.FindCloseMatch(8, 300000, true, true);
        ASSERT_NE(listed, nullptr);
        copy.reset(listed->CloneVideoOnly());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(StreamKinds(copy->GetProfile()), (std::vector<GUID>{WMMEDIATYPE_Video}));
        EXPECT_EQ(StreamKinds(listed->GetProfile()).size(), 2u); // the listed one keeps its sound
        EXPECT_EQ(copy->GetVersion(), 8);
        EXPECT_EQ(copy->GetName(), listed->GetName());
        EXPECT_TRUE(copy->HasAudio()); // its facts were read before the sound went
        std::unique_ptr<CWmProfile> sound(listed->CloneAudioOnly());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(StreamKinds(sound->GetProfile()), (std::vector<GUID>{WMMEDIATYPE_Audio}));
        EXPECT_EQ(StreamKinds(listed->GetProfile()).size(), 2u);

        // Made pictures only in place, the facts stay as they were read.
        std::unique_ptr<CWmProfile> other(listed->Clone());
        other->MakeVideoOnly();
        EXPECT_TRUE(other->HasAudio());
        EXPECT_EQ(StreamKinds(other->GetProfile()).size(), 1u);
    }
    // The system and its library are gone; the copy still works.
    EXPECT_EQ(StreamKinds(copy->GetProfile()).size(), 1u);
    std::unique_ptr<CWmProfile> again(copy->Clone());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(StreamKinds(again->GetProfile()).size(), 1u);
}

TEST_F(WindowsMediaSystemTest, AProfileWithoutManagerCannotBeCopied)
{
    CWmProfile lone(nullptr, nullptr, 7);
    EXPECT_EQ(lone.GetName(), "");
    EXPECT_FALSE(lone.HasVideo());
    EXPECT_EQ(lone.Clone(), nullptr);
    EXPECT_EQ(lone.CloneVideoOnly(), nullptr);
    EXPECT_EQ(lone.CloneAudioOnly(), nullptr);
    lone.MakeVideoOnly(); // nothing to do
    CDirectShowSystem plain;
    EXPECT_EQ(plain.GetProfileCount(), 0);
    EXPECT_FALSE(plain.HasProfile(8));
    EXPECT_EQ(plain.FindClosestBitrate(100000, true, true), 0u);
}

} // namespace
