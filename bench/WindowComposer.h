#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/editor/WindowRepaint.h"
#include "tests/editor/XServerAtoms.h"

#include <benchmark/benchmark.h>

// Before main, so before the framework opens its display (a bare server lacks these atoms).
[[maybe_unused]] inline const bool windowManagerAtomsInterned = XServerAtoms::internWindowManagerAtoms();

// What a Linux window does with the region its components marked dirty, without waiting for the
// message loop. The framework's Linux peer paints its top-level component, with the software
// renderer, into an RGB image that covers the region's bounds (rounded up to 32 pixels, kept
// while big enough and never cleared), clipped to the region; it then copies the rectangles to
// the window, which is left out here. So every see-through ancestor of a dirty component, the
// window's own background included, paints again under it; only opaque components hide what
// lies behind them.
class WindowComposer
{
public:
    explicit WindowComposer (juce::Component& windowToCompose) : recorder (windowToCompose) {}

    // Paints what was marked since the last composition, as the peer does, and gives back the
    // region it painted (in the window's physical pixels).
    juce::RectangleList<int> compose()
    {
        const auto region = recorder.takeDirtyRegion();
        const auto total = region.getBounds();

        if (total.isEmpty())
            return region;

        if (! canvas.isValid() || canvas.getWidth() < total.getWidth() || canvas.getHeight() < total.getHeight())
            canvas = juce::Image (juce::Image::RGB, (total.getWidth() + 31) & ~31, (total.getHeight() + 31) & ~31,
                                  false, juce::SoftwareImageType());

        paintWindowRegion (recorder.window, canvas, total.getPosition(), region);
        return region;
    }

    // The whole window, as when it is first shown.
    juce::RectangleList<int> composeWhole()
    {
        recorder.window.repaint();
        return compose();
    }

    // A window needs a display; without one the benchmark says so instead of measuring.
    static bool displayAvailable (benchmark::State& state)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            return true;

        state.SkipWithError ("needs a display");
        return false;
    }

private:
    RepaintRecorder recorder;
    juce::Image canvas;
};
