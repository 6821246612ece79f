#include "winkit/SlideShowFeeder.h"
#include "winkit/tests/PictureTestSupport.h"

#include <gtest/gtest.h>

TEST(SlideShowFeederTest, SlidesFollowEachOtherOnTheTimeline)
{
    CSlideShowFeeder feeder;
    feeder.SetBitmapWidth(64);
    feeder.SetBitmapHeight(48);
    feeder.AddFile(TestPicture("quadrants.png").c_str(), 2, 0);
    feeder.AddFile(TestPicture("quadrants.jpg").c_str(), 3, 0);
    feeder.AddFile(TestPicture("quadrants.gif").c_str(), 5, 4.0 / 3.0);
    ASSERT_EQ(feeder.GetFileCount(), 3);
    EXPECT_EQ(feeder.GetFile(1)->duration, 3);
    EXPECT_EQ(feeder.GetFile(3), nullptr);
    EXPECT_EQ(feeder.GetStartTime(0), 0);
    EXPECT_EQ(feeder.GetStartTime(-1), 0);

    const double expected[3][2] = {{0, 2}, {2, 5}, {5, 10}};
    for (int i = 0; i < 3; ++i)
    {
        double start = -1, end = -1;
        ASSERT_TRUE(feeder.Render(i, start, end));
        EXPECT_EQ(start, expected[i][0]);
        EXPECT_EQ(end, expected[i][1]);
    }

    // Past the end: nothing drawn, the times left as they were.
    double start = 7, end = 8;
    EXPECT_FALSE(feeder.Render(3, start, end));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);

    // A slide that cannot be read has its times all the same.
    feeder.AddFile("/nonexistent/slide.png", 1, 0);
    EXPECT_FALSE(feeder.Render(3, start, end));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 11);

    feeder.Reset();
    EXPECT_EQ(feeder.GetFileCount(), 0);
}

TEST(SlideShowFeederTest, PicturesAreLetterBoxedToTheOutputAspectRatio)
{
    // A 4:3 picture in a 720 by 576 frame shown at 16:9 fills the height and three quarters of the width,
    // with black bars of 90 pixels at the sides; the frame is top line first.
    CSlideShowFeeder feeder;
    feeder.SetBitmapWidth(720);
    feeder.SetBitmapHeight(576);
    feeder.SetNegativeHeight(true);
    feeder.SetAspectRatio(16.0 / 9.0);
    EXPECT_EQ(feeder.GetAspectRatio(), 16.0 / 9.0);
    feeder.AddFile(TestPicture("green-640x480.png").c_str(), 1, 0);
    double start = 0, end = 0;
    ASSERT_TRUE(feeder.Render(0, start, end));
    const unsigned char* frame = feeder.GetBuffer();
    for (int y : {0, 288, 575})
    {
        EXPECT_EQ(PixelOf(frame, 720, 576, false, 87, y), RGB(0, 0, 0)) << y;
        EXPECT_TRUE(Near(PixelOf(frame, 720, 576, false, 93, y), RGB(0, 255, 0), 8)) << y;
        EXPECT_TRUE(Near(PixelOf(frame, 720, 576, false, 626, y), RGB(0, 255, 0), 8)) << y;
        EXPECT_EQ(PixelOf(frame, 720, 576, false, 632, y), RGB(0, 0, 0)) << y;
    }

    // Without a frame size there is nothing to render into.
    CSlideShowFeeder empty;
    empty.AddFile(TestPicture("green-640x480.png").c_str(), 1, 0);
    EXPECT_FALSE(empty.Render(0, start, end));
}
