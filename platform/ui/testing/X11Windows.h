#pragma once

// For tests that start a program of their own on the X11 display of $DISPLAY: its shown top-level
// windows, and the window manager's close request sent to one, as the close box sends it.

#include <string>
#include <sys/types.h>
#include <vector>

struct SX11Window
{
    unsigned long id = 0;
    std::string title;
};

// The mapped top-level windows that the process says are its own (_NET_WM_PID); none without a display.
std::vector<SX11Window> X11WindowsOfProcess(pid_t process);

// Asks the window to close (WM_DELETE_WINDOW); false when it cannot be sent.
bool CloseX11Window(unsigned long window);
