#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window's repaints without its message loop, for the tests that compare a partly repainted
// window with a whole one and for the benchmarks that compose what a window repaints. The window
// must be on the desktop.

// Collects the region the window's components mark dirty, as its peer receives it: every repaint
// that reaches the top-level component passes its cached-image hook, which records it (in the
// peer's physical pixels) and lets it go on to the peer.
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& windowToWatch) : window (windowToWatch)
    {
        jassert (window.getPeer() != nullptr);
        window.setCachedComponentImage (new Hook (*this));
    }

    ~RepaintRecorder() { window.setCachedComponentImage (nullptr); }

    // What was marked since the last call.
    juce::RectangleList<int> takeDirtyRegion()
    {
        auto region = dirtyRegion;
        dirtyRegion.clear();
        return region;
    }

    juce::Component& window;

private:
    struct Hook : public juce::CachedComponentImage
    {
        explicit Hook (RepaintRecorder& r) : recorder (r) {}

        void paint (juce::Graphics&) override {}   // only a parent asks for this; a window has none
        bool invalidateAll() override { return invalidate (recorder.window.getLocalBounds()); }
        void releaseResources() override {}

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            recorder.dirtyRegion.add (area * recorder.window.getPeer()->getPlatformScaleFactor());
            return true;
        }

        RepaintRecorder& recorder;
    };

    juce::RectangleList<int> dirtyRegion;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};

// Paints the window as its Linux peer does: the top-level component, with the software renderer,
// into an image whose top-left pixel lies at `origin` of the window's physical pixels, clipped to
// `region` (in those pixels).
inline void paintWindowRegion (juce::Component& window, juce::Image& image, juce::Point<int> origin,
                               const juce::RectangleList<int>& region)
{
    auto clip = region;
    clip.offsetAll (-origin.x, -origin.y);

    juce::LowLevelGraphicsSoftwareRenderer context (image, -origin, clip);
    context.addTransform (juce::AffineTransform::scale (static_cast<float> (window.getPeer()->getPlatformScaleFactor())));
    window.getPeer()->handlePaint (context);
}
