#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

// The display's own pointer, moved and pressed through the X server's test extension, so that
// the window system delivers the events as it delivers a person's, with its own button state.
// For what reads that state from the window system instead of the event: the framework's popup
// menus choose an item only on a release that follows a press the window system reported.
class XTestPointer
{
public:
    XTestPointer()
    {
        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr || xtst == nullptr)
            return;

        auto openDisplay = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XCloseDisplay"));
        sync = reinterpret_cast<int (*) (void*, int)> (dlsym (x11, "XSync"));
        fakeMotion = reinterpret_cast<int (*) (void*, int, int, int, unsigned long)> (dlsym (xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<int (*) (void*, unsigned int, int, unsigned long)> (dlsym (xtst, "XTestFakeButtonEvent"));

        if (openDisplay != nullptr && closeDisplay != nullptr && sync != nullptr && fakeMotion != nullptr
            && fakeButton != nullptr)
            display = openDisplay (nullptr);
    }

    ~XTestPointer()
    {
        if (display != nullptr)
            closeDisplay (display);

        if (xtst != nullptr)
            dlclose (xtst);

        if (x11 != nullptr)
            dlclose (x11);
    }

    bool isAvailable() const noexcept { return display != nullptr; }

    void moveTo (juce::Point<int> screenPosition)
    {
        letTheFrameworkCatchUp();
        fakeMotion (display, -1, screenPosition.x, screenPosition.y, 0);
        sync (display, 0);   // processed by the server before the test goes on
    }

    void press() { button (true); }
    void release() { button (false); }

private:
    void button (bool down)
    {
        letTheFrameworkCatchUp();
        fakeButton (display, 1, down ? 1 : 0, 0);   // the left button
        sync (display, 0);   // processed by the server before the test goes on
    }

    // The framework's own connection may still hold requests (a window shown or moved) that the
    // server has not seen, and an event sent on this connection would then go to what was there
    // before. Asking the framework where the pointer is makes it send them and wait for the reply.
    static void letTheFrameworkCatchUp()
    {
        [[maybe_unused]] const auto position = juce::Desktop::getMousePosition();
    }

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
    int (*fakeMotion) (void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton) (void*, unsigned int, int, unsigned long) = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XTestPointer)
};
