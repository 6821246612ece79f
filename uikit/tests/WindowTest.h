#pragma once

// Helpers of the window tests: reading a dialog's controls, answering modal dialogs, and grabbing
// windows into PNG files of the build tree.

#include "ui/afx/Rect.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace windowtest
{
inline std::string Text(HWND window)
{
    char buffer[1024] = {};
    ::GetWindowText(window, buffer, sizeof(buffer));
    return buffer;
}

inline std::string ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}

// A control's rectangle in its dialog's client coordinates.
inline CRect ItemRect(HWND dialog, int id)
{
    CRect rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Writes the window into <build>/grabs/<name>.png and checks that the file was written.
inline void Grab(HWND window, const char* name)
{
    std::filesystem::create_directories(FELDANA_GRAB_FOLDER);
    std::string path = std::string(FELDANA_GRAB_FOLDER) + "/" + name + ".png";
    TestProcessEvents();
    EXPECT_TRUE(GrabWindowToPng(window, path.c_str())) << path;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

// Answers the next modal dialog of the template: drive runs while it shows and returns the result it
// ends with (unless the actions have ended it already). The returned flag tells that it was shown.
inline std::shared_ptr<bool> OnDialog(UINT templateId, std::function<int(HWND dialog)> drive)
{
    auto shown = std::make_shared<bool>(false);
    SetPromptResponder(
        [=](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog || request.templateId != templateId)
                return false;
            *shown = true;
            answer.result = drive(request.dialog);
            return true;
        });
    return shown;
}

inline void Click(HWND dialog, int id)
{
    EXPECT_TRUE(TestClick(::GetDlgItem(dialog, id))) << id;
}
} // namespace windowtest
