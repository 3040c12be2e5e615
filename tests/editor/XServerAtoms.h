#pragma once

#include <dlfcn.h>

#include <initializer_list>

// A bare X server (Xvfb without a window manager) has not yet interned the atoms that window
// managers define. The framework looks some of them up without creating them and then writes
// a window property under the missing (zero) atom, which the server refuses; outside a
// standalone application no error handler catches that and the process exits. Tests that put
// windows on the desktop intern those atoms before the framework connects (it reads them once,
// when it opens its display), on a connection kept open for the whole run (a server forgets its
// atoms when its last client leaves). Call it from a static initialiser, which runs before main.
namespace XServerAtoms
{
    inline bool internWindowManagerAtoms()
    {
        static const bool done = []
        {
            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);

            auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (x11 == nullptr)
                return false;

            auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

            // Held for the whole run, which also tells a leak checker that it is kept on purpose.
            static void* display = nullptr;
            display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

            if (display == nullptr || internAtom == nullptr)
                return false;

            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                                "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                                "_NET_WM_WINDOW_TYPE_NORMAL" })
                internAtom (display, name, 0);

            return true;
        }();

        return done;
    }
}
