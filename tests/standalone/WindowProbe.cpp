// Tells whether the X display has a window with the given name: exit status 0 when it has,
// 1 when it has not, 2 when the display cannot be opened. The standalone program's test polls
// it while the program starts, so that the test needs no tools beyond the X library.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace
{
    bool hasWindowNamed (Display* display, Window window, const char* name)
    {
        // The name may be stored as UTF-8 rather than Latin-1, so its bytes are compared as they
        // are (the name looked for is plain ASCII).
        XTextProperty windowName {};

        if (XGetWMName (display, window, &windowName) != 0 && windowName.value != nullptr)
        {
            const bool matches = windowName.format == 8
                              && windowName.nitems == std::strlen (name)
                              && std::memcmp (windowName.value, name, windowName.nitems) == 0;
            XFree (windowName.value);

            if (matches)
                return true;
        }

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return false;

        bool found = false;

        for (unsigned int i = 0; i < numChildren && ! found; ++i)
            found = hasWindowNamed (display, children[i], name);

        if (children != nullptr)
            XFree (children);

        return found;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s WINDOW-NAME\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return 2;

    const bool found = hasWindowNamed (display, DefaultRootWindow (display), argv[1]);
    XCloseDisplay (display);
    return found ? 0 : 1;
}
