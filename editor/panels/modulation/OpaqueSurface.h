#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The picture a window shows of a component's unchanging part: what the components it lies on
// paint behind it, with the component's own unchanging drawing over that. Copying the picture
// fills every pixel of the component, so the component can be opaque and the window paints
// nothing behind it; a repaint under a moving trace then costs one copy instead of every layer
// of the window again.
//
// The picture follows the component's place in its window, the window's size and the display
// scale by itself. A change of the component's own drawing, or of what lies behind it, is told
// with invalidate(). While the owner is not opaque, its drawing is painted alone, as a
// see-through component's is.
class OpaqueSurface
{
public:
    using Drawing = std::function<void (juce::Graphics&)>;

    // Paints the owner's surface: from the picture, drawn first when it is missing or stale.
    void paint (juce::Graphics&, juce::Component& owner, const Drawing& drawOwnSurface);

    void invalidate() { picture = {}; }

    // Draws every surface afresh, the layers behind it included, as a see-through component is
    // drawn: for the tests that compare the pictures with that.
    static inline bool alwaysDrawAfresh = false;

private:
    struct Placement
    {
        juce::Rectangle<int> boundsInWindow, window;
        float scale = 0.0f;

        bool operator== (const Placement& other) const
        {
            return boundsInWindow == other.boundsInWindow && window == other.window && scale == other.scale;
        }
    };

    static Placement placementOf (juce::Component&, float scale);

    juce::Image picture;
    Placement placement;
};

// What the components `c` lies within paint themselves, each at its place under `c`, from the
// nearest opaque one (or the window) down: what a window paints behind a see-through `c` that
// overlaps none of the siblings painted before it.
void paintWhatLiesBehind (juce::Component& c, juce::Graphics&);
