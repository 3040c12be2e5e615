#include "DelayLabTestSupport.h"
#include "EchoingToneBursts.h"

using namespace EditorTesting;

namespace
{
    const char* const viewNames[] = { "Literal", "Hybrid", "Waveform", "Spectrum", "Vectorscope", "Spectrogram", "Echo Orbit" };

    using DelayLabRendering = DelayLabFixture;
}

TEST_F (DelayLabRendering, EveryViewAndEveryPageIsRenderedForAPersonToLookAt)
{
    EchoingToneBursts::run (*processor);

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots");
    std::vector<juce::Image> views;

    for (int mode = 0; mode < DisplayMode::count; ++mode)
    {
        showView (mode);
        render (display());   // the first paint sizes the spectrogram's picture

        for (int step = 0; step < 12; ++step)
            tick();

        views.push_back (render (display()));
        saveSnapshot (views.back(), juce::String ("delay-display-") + juce::String (mode) + "-" + viewNames[mode]);
    }

    showView (DisplayMode::literal);

    for (int page = 0; page < DeepEditPanel::numPages; ++page)
    {
        panel().setPage (page);
        saveSnapshot (render (panel()), "delay-lab-page-" + juce::String (page) + "-" + panel().pageNames[page]);
    }

    std::cout << "Delay Lab renderings: " << folder.getFullPathName() << std::endl;

    // Each view draws its own picture.
    for (size_t a = 0; a < views.size(); ++a)
        for (size_t b = a + 1; b < views.size(); ++b)
        {
            int differing = 0;

            for (int y = 0; y < views[a].getHeight(); y += 4)
                for (int x = 0; x < views[a].getWidth(); x += 4)
                    differing += views[a].getPixelAt (x, y) != views[b].getPixelAt (x, y) ? 1 : 0;

            EXPECT_GT (differing, 200) << viewNames[a] << " and " << viewNames[b] << " look the same";
        }
}
