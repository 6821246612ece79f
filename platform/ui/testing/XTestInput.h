#pragma once

// For tests on an X11 display: key and pointer input made through the XTest extension, as a user gives
// it, on a connection of the test's own. The X functions are looked up at run time, so test programs
// link neither the X libraries nor XTest's development files.

#include <dlfcn.h>
#include <string>

class CXTestInput
{
public:
    // The display of $DISPLAY when display is empty.
    explicit CXTestInput(const std::string& display = std::string())
    {
        mX11 = dlopen("libX11.so.6", RTLD_NOW);
        mXtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!mX11 || !mXtst)
            return;
        mOpen = reinterpret_cast<void* (*)(const char*)>(dlsym(mX11, "XOpenDisplay"));
        mClose = reinterpret_cast<int (*)(void*)>(dlsym(mX11, "XCloseDisplay"));
        mKeycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(mX11, "XKeysymToKeycode"));
        mSync = reinterpret_cast<int (*)(void*, int)>(dlsym(mX11, "XSync"));
        mGrab = reinterpret_cast<int (*)(void*, int, unsigned int, unsigned long, int, int, int)>(
            dlsym(mX11, "XGrabKey"));
        mRoot = reinterpret_cast<unsigned long (*)(void*)>(dlsym(mX11, "XDefaultRootWindow"));
        mKey = reinterpret_cast<int (*)(void*, unsigned int, int, unsigned long)>(
            dlsym(mXtst, "XTestFakeKeyEvent"));
        mButton = reinterpret_cast<int (*)(void*, unsigned int, int, unsigned long)>(
            dlsym(mXtst, "XTestFakeButtonEvent"));
        mMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(mXtst, "XTestFakeMotionEvent"));
        if (mOpen && mClose && mKeycode && mSync && mGrab && mRoot && mKey && mButton && mMotion)
            mDisplay = mOpen(display.empty() ? nullptr : display.c_str());
    }
    ~CXTestInput()
    {
        if (mDisplay)
            mClose(mDisplay);
        if (mXtst)
            dlclose(mXtst);
        if (mX11)
            dlclose(mX11);
    }
    CXTestInput(const CXTestInput&) = delete;
    CXTestInput& operator=(const CXTestInput&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }

    // A key by its X key symbol (an XK_* value); each call returns once the server has taken it.
    void Key(unsigned long keysym, bool down)
    {
        mKey(mDisplay, mKeycode(mDisplay, keysym), down ? 1 : 0, 0);
        mSync(mDisplay, 0);
    }
    void Press(unsigned long keysym)
    {
        Key(keysym, true);
        Key(keysym, false);
    }
    void MoveTo(int x, int y)
    {
        mMotion(mDisplay, -1, x, y, 0);
        mSync(mDisplay, 0);
    }
    void Button(unsigned int button, bool down)
    {
        mButton(mDisplay, button, down ? 1 : 0, 0);
        mSync(mDisplay, 0);
    }
    // Takes the key in the X modifier state for this connection, as another program's hot key does.
    void GrabKey(unsigned long keysym, unsigned int modifiers)
    {
        mGrab(mDisplay, mKeycode(mDisplay, keysym), modifiers, mRoot(mDisplay), 0, 1, 1);
        mSync(mDisplay, 0);
    }

private:
    void* mX11 = nullptr;
    void* mXtst = nullptr;
    void* mDisplay = nullptr;
    void* (*mOpen)(const char*) = nullptr;
    int (*mClose)(void*) = nullptr;
    unsigned char (*mKeycode)(void*, unsigned long) = nullptr;
    int (*mSync)(void*, int) = nullptr;
    int (*mGrab)(void*, int, unsigned int, unsigned long, int, int, int) = nullptr;
    unsigned long (*mRoot)(void*) = nullptr;
    int (*mKey)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*mButton)(void*, unsigned int, int, unsigned long) = nullptr;
    int (*mMotion)(void*, int, int, int, unsigned long) = nullptr;
};
