// The sound track and the slides of a slide show, handed from one handler to another.

#include "graphkit/AudioFileHandler.h"
#include "graphkit/SlideShowHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string Paths(const CSlideShowHandler& handler)
{
    std::string paths;
    for (int i = 0; i < handler.GetSlideCount(); ++i)
        paths += std::string(handler.GetSlide(i)->path) + ";";
    return paths;
}
} // namespace

TEST(AudioFileHandler, TheSoundTrackIsCopiedWhole)
{
    CAudioFileHandler source, target;
    EXPECT_EQ(target.GetAudioFileSplitterType(), SplitterTypeNone);
    EXPECT_EQ(target.GetAudioFileAudioType(), EAudioType(1));
    source.SetAudioFile("/music/track one.ogg");
    source.SetAudioFileSplitterType(SplitterTypeOgg);
    source.SetAudioFileAudioType(AudioTypeOggVorbis);
    source.CopyAudioInfoTo(&target);
    source.CopyAudioInfoTo(nullptr);
    EXPECT_EQ(std::string(target.GetAudioFile()), "/music/track one.ogg");
    EXPECT_EQ(target.GetAudioFileSplitterType(), SplitterTypeOgg);
    EXPECT_EQ(target.GetAudioFileAudioType(), AudioTypeOggVorbis);
    EXPECT_EQ(std::string(source.GetAudioFile()), "/music/track one.ogg"); // the source keeps it
}

TEST(SlideShowHandler, SlidesMoveInOrderAndTheSourceIsEmptiedEvenWithoutATarget)
{
    CSlideShowHandler source, target;
    EXPECT_EQ(source.GetSlideWidth(), 320);
    EXPECT_EQ(source.GetSlideHeight(), 240);
    target.AddSlide("/p/kept.png", 0, 1);
    source.SetSlideWidth(720);
    source.SetSlideHeight(576);
    source.AddSlide("/p/a.jpg", 4.0 / 3, 2.5);
    source.AddSlide("/p/b.png", 0, 1);
    source.AddSlide("/p/c.bmp", 16.0 / 9, 10);
    ASSERT_EQ(source.GetSlideCount(), 3);

    source.CopySlideShowInfoTo(&target);
    EXPECT_EQ(source.GetSlideCount(), 0);
    EXPECT_EQ(target.GetSlideWidth(), 720);
    EXPECT_EQ(target.GetSlideHeight(), 576);
    EXPECT_EQ(Paths(target), "/p/kept.png;/p/a.jpg;/p/b.png;/p/c.bmp;");
    EXPECT_DOUBLE_EQ(target.GetSlide(1)->aspectRatio, 4.0 / 3);
    EXPECT_DOUBLE_EQ(target.GetSlide(1)->duration, 2.5);
    EXPECT_DOUBLE_EQ(target.GetSlide(3)->duration, 10);
    EXPECT_EQ(target.GetSlide(4), nullptr);

    target.CopySlideShowInfoTo(nullptr);
    EXPECT_EQ(target.GetSlideCount(), 0);
    target.AddSlide("/p/self.png", 0, 1);
    target.CopySlideShowInfoTo(&target);
    EXPECT_EQ(target.GetSlideCount(), 0);
}

TEST(SlideShowHandler, ACopyHoldsSlidesOfItsOwn)
{
    auto original = std::make_unique<CSlideShowHandler>();
    original->SetSlideWidth(100);
    original->AddSlide("/p/a.jpg", 1, 2);
    CSlideShowHandler copy(*original);
    CSlideShowHandler assigned;
    assigned.AddSlide("/p/old.png", 0, 1);
    assigned = *original;
    original.reset();
    EXPECT_EQ(Paths(copy), "/p/a.jpg;");
    EXPECT_EQ(copy.GetSlideWidth(), 100);
    EXPECT_EQ(Paths(assigned), "/p/a.jpg;");
    CSlideShowHandler& same = assigned;
    assigned = same;
    EXPECT_EQ(Paths(assigned), "/p/a.jpg;");
}
