#include "DelayLabTestSupport.h"
#include "EchoingToneBursts.h"

#include "editor/JuceCompat.h"

using namespace EditorTesting;

namespace
{
    const char* const viewNames[] = { "Literal", "Hybrid", "Waveform", "Spectrum", "Vectorscope", "Spectrogram", "Echo Orbit" };

    struct DelayLabRendering : public DelayLabFixture
    {
        DelayLabRendering()
        {
            EchoingToneBursts::run (*processor);
        }

        ~DelayLabRendering() override
        {
            std::cout << "Delay Lab renderings: "
                      << juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots").getFullPathName() << std::endl;
        }

        // The components a page shows over the display, by what they are: each cell's caption
        // and control, and the page's buttons.
        std::vector<std::pair<juce::String, juce::Component*>> shownComponents (const DelayLabPageContents& page)
        {
            std::vector<std::pair<juce::String, juce::Component*>> shown;

            for (const auto& name : page.cells)
                if (auto* cell = panel().findCell (name))
                    shown.insert (shown.end(), { { name + " caption", cell->label.get() }, { name, cell->control.get() } });

            for (const auto& text : page.buttons)
                if (auto* button = findPageButton (text))
                    shown.emplace_back (text + " button", button);

            return shown;
        }
    };
}

TEST_F (DelayLabRendering, EveryViewDrawsAPictureOfItsOwn)
{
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

    for (size_t a = 0; a < views.size(); ++a)
        for (size_t b = a + 1; b < views.size(); ++b)
            EXPECT_GT (countDifferingPixels (views[a], views[b]), 3200) << viewNames[a] << " and " << viewNames[b] << " look the same";
}

TEST_F (DelayLabRendering, EveryPageShowsItsTitleAndPaintsItsControlsOverTheDisplay)
{
    showView (DisplayMode::literal);
    panel().setPage (DeepEditPage::display);
    const auto displayPage = render (panel());
    const auto titleFont = juce::Font (FontOptions (14.5f, juce::Font::bold));

    // The DISPLAY page is the display alone, with nothing painted over it.
    const auto displayAlone = render (display());
    EXPECT_EQ (countDifferingPixels (displayAlone, displayPage.getClippedImage (display().getBounds()), displayAlone.getBounds(), 2), 0);

    for (const auto& page : delayLabPages())
    {
        const auto& name = panel().pageNames[page.page];
        SCOPED_TRACE (name);
        panel().setPage (page.page);
        tick();   // as the page stands between the panel's timer steps
        const auto image = render (panel());
        saveSnapshot (image, "delay-lab-page-" + juce::String (page.page) + "-" + name);

        // The title, as wide as its text and centred over the panel.
        EXPECT_EQ (panel().getPageTitle(), page.title);
        const auto ink = titleInk (image);

        if (page.title.isEmpty())
        {
            EXPECT_TRUE (ink.isEmpty());
        }
        else
        {
            EXPECT_NEAR (ink.getLength(), titleFont.getStringWidthFloat (page.title), 4.0f);
            EXPECT_NEAR (ink.getStart(), image.getWidth() - ink.getEnd(), 3);
        }

        // Each caption, knob, box and button is drawn where it stands, in front of the display.
        const auto shown = shownComponents (page);
        EXPECT_EQ (shown.size(), 2 * page.cells.size() + page.buttons.size());

        for (const auto& [what, component] : shown)
        {
            const auto bounds = component->getBounds();
            EXPECT_TRUE (component->isVisible()) << what;
            EXPECT_GT (countDifferingPixels (displayPage, image, bounds, 2), bounds.getWidth() * bounds.getHeight() / 4)
                << what << " at " << bounds.toString();
        }
    }
}
