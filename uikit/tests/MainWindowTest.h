#pragma once

// A test with an application that has a main window, as window timers need.

#include "ui/afx/App.h"
#include "ui/afx/Frame.h"

#include <gtest/gtest.h>

class CMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMain = new CFrameWnd;
        ASSERT_TRUE(mMain->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW));
        mApp.m_pMainWnd = mMain;
    }
    void TearDown() override
    {
        mMain->DestroyWindow(); // frees the frame
        mApp.m_pMainWnd = nullptr;
    }

    CWinApp mApp;
    CFrameWnd* mMain = nullptr;
};
