#include "ModulationPageSupport.h"
#include "WindowRepaint.h"

#include <cmath>
#include <functional>
#include <optional>

using namespace EditorTesting;

// The modulation page and its meters, painters and cards are opaque, painted from pictures they
// keep, and they repaint only what changed; a window then paints only those regions again, and
// nothing behind an opaque component. The tests paint the window as its peer does. Where a change
// repaints part of it, they keep the window's picture: painted whole once, then only in the
// region the change marked, that region first filled with a colour nothing draws so that a pixel
// no component paints shows; it must be the picture the window painted whole gives.
namespace
{
    const juce::Colour unpainted { 0xff00ff00 };

    juce::Image paintWholeWindow (juce::Component& window)
    {
        juce::Image picture (juce::Image::RGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
        paintWindowRegion (window, picture, {}, juce::RectangleList<int> (window.getLocalBounds()));
        return picture;
    }

    // Pixels that differ by more than `tolerance` in a channel fail; up to `nearMisses` pixels
    // may differ by no more than that.
    ::testing::AssertionResult samePictures (const juce::Image& shown, const juce::Image& whole,
                                             int tolerance = 0, int nearMisses = 0)
    {
        int differing = 0, beyondTolerance = 0;
        std::optional<juce::Point<int>> firstDiffering, firstBeyond;

        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                const auto a = shown.getPixelAt (x, y), b = whole.getPixelAt (x, y);

                if (a == b)
                    continue;

                ++differing;
                firstDiffering = firstDiffering.value_or (juce::Point<int> (x, y));

                if (! coloursClose (a, b, tolerance))
                {
                    ++beyondTolerance;
                    firstBeyond = firstBeyond.value_or (juce::Point<int> (x, y));
                }
            }

        if (beyondTolerance == 0 && differing <= nearMisses)
            return ::testing::AssertionSuccess();

        const auto at = firstBeyond.value_or (*firstDiffering);
        return ::testing::AssertionFailure() << differing << " pixels differ, " << beyondTolerance << " by more than "
                                             << tolerance << "; at (" << at.x << ", " << at.y << ") "
                                             << shown.getPixelAt (at.x, at.y).toDisplayString (true) << " against "
                                             << whole.getPixelAt (at.x, at.y).toDisplayString (true);
    }

    struct WindowRepaints : public ModulationPageFixture
    {
        void SetUp() override
        {
            ModulationPageFixture::SetUp();
            recorder = std::make_unique<RepaintRecorder> (*editor);
            pumpMessages (50);   // the editor's own first repaints
        }

        void TearDown() override
        {
            recorder.reset();
            ModulationPageFixture::TearDown();
        }

        // Makes the change and gives back the region it marked, after checking that the window
        // shows the right picture when it paints only there.
        juce::RectangleList<int> repaintAfter (const std::function<void()>& change)
        {
            auto shown = paintWholeWindow (*editor);
            recorder->takeDirtyRegion();

            change();
            const auto region = recorder->takeDirtyRegion();

            for (const auto& area : region)
                shown.clear (area, unpainted);

            paintWindowRegion (*editor, shown, {}, region);
            EXPECT_TRUE (samePictures (shown, paintWholeWindow (*editor)));
            return region;
        }

        juce::Rectangle<int> boundsInWindow (juce::Component& c)
        {
            return editor->getLocalArea (&c, c.getLocalBounds());
        }

        // Every source at a new value, as the audio thread publishes them between two ticks.
        void moveSources (float base)
        {
            for (int i = 0; i < 10; ++i)
                processor->sourceValues[i].store (std::sin (base + 0.7f * static_cast<float> (i)));
        }

        std::unique_ptr<RepaintRecorder> recorder;
    };
}

// The opaque components' pictures hold what the window paints behind them and their unchanging
// drawing under what changes: the window looks the same as with every layer drawn afresh, on
// every section, with traces across the meters' labels, painted steps, a frame and a glow. A
// picture is drawn at its component's own origin; the framework's rounding of curved edges
// depends a little on where a drawing starts (the window itself repaints a dirty region from
// the region's corner), so a few edge pixels may be one level apart.
TEST_F (WindowRepaints, KeptPicturesShowWhatEveryLayerDrawnAfreshShows)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "LFO page", [&] { panel.selectSource (2); } },
        { "traces across the labels", [&]
          {
              for (int i = 0; i < 64; ++i)
              {
                  moveSources (static_cast<float> (i) * 0.3f);
                  tick();
              }
          } },
        { "Wander page", [&] { panel.selectSource (5); } },
        { "a card's glow", [&] { panel.wanderSections[2].card.setDragSourceActive (true); } },
        { "the glow gone", [&] { panel.wanderSections[2].card.setDragSourceActive (false); } },
        { "SEQ page with painted steps", [&]
          {
              panel.selectSource (9);

              for (int step = 0; step < 16; ++step)
                  processor->setSeqStep (1, step, static_cast<float> (step % 5) / 4.0f);

              tick();
          } },
        { "matrix page", [&] { panel.setSection (3); } },
    };

    for (const auto& [what, change] : changes)
    {
        change();
        const auto kept = paintWholeWindow (*editor);

        OpaqueSurface::alwaysDrawAfresh = true;
        const auto afresh = paintWholeWindow (*editor);
        OpaqueSurface::alwaysDrawAfresh = false;

        EXPECT_TRUE (samePictures (kept, afresh, 1, 400)) << what;
    }
}

// A tick repaints the meters whose traces moved and, on the SEQ page, the bands of the steps
// that moved; each shows what a whole repaint of the window does, whatever lies behind it (the
// chevron tiles of the LFO and Wander pages, the lanes of the matrix).
TEST_F (WindowRepaints, ATickShowsTheWholePictureOnEverySection)
{
    for (int section = 0; section < 4; ++section)
    {
        panel.setSection (section);
        pumpMessages (20);

        for (int tickIndex = 0; tickIndex < 3; ++tickIndex)
        {
            const auto region = repaintAfter ([&]
            {
                moveSources (static_cast<float> (tickIndex));
                tick();
            });

            EXPECT_TRUE (region.containsRectangle (boundsInWindow (panel.sourceMeters[3]))) << section;
            EXPECT_FALSE (region.intersectsRectangle (boundsInWindow (panel.lfoTab))) << section;
        }
    }
}

// Rises, falls, both ends of the range, steps that stay, and a swing of every step across the
// whole height; the painters repaint only the bands between their old and new bars.
TEST_F (WindowRepaints, NewSequencerPatternsShowTheWholePicture)
{
    panel.setSection (2);
    pumpMessages (20);
    tick();
    recorder->takeDirtyRegion();

    const float patterns[][16] = {
        { 0.5f, 0.0f, 1.0f, 0.3f, 0.7f, 0.5f, 0.0f, 1.0f, 0.2f, 0.9f, 0.4f, 0.6f, 0.5f, 0.1f, 0.8f, 0.35f },
        { 0.5f, 1.0f, 0.0f, 0.31f, 0.2f, 0.9f, 0.02f, 0.97f, 0.8f, 0.1f, 0.4f, 0.65f, 0.0f, 1.0f, 0.79f, 0.6f },
        { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f },
        { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f },
    };

    for (const auto& pattern : patterns)
    {
        const auto region = repaintAfter ([&]
        {
            for (int seq = 0; seq < 2; ++seq)
                for (int step = 0; step < 16; ++step)
                    processor->setSeqStep (seq, step, seq == 0 ? pattern[step] : 1.0f - pattern[step]);

            tick();
        });

        EXPECT_FALSE (region.isEmpty());
    }

    // The second pattern keeps step 1 and step 11 of SEQ 1: their columns stay as drawn.
    auto& painter = panel.seqSections[0].stepPainter;
    for (int step = 0; step < 16; ++step)
        processor->setSeqStep (0, step, patterns[0][step]);

    tick();

    const auto kept = repaintAfter ([&]
    {
        for (int step = 0; step < 16; ++step)
            processor->setSeqStep (0, step, patterns[1][step]);

        tick();
    });

    const float stepWidth = static_cast<float> (painter.getWidth() - 4) / 16.0f;
    const auto columnOf = [&] (int step)
    {
        return editor->getLocalArea (&painter, juce::Rectangle<int> (juce::roundToInt (2.0f + stepWidth * static_cast<float> (step)) + 3,
                                                                     0, juce::roundToInt (stepWidth) - 6, painter.getHeight()));
    };

    EXPECT_FALSE (kept.intersectsRectangle (columnOf (0)));
    EXPECT_FALSE (kept.intersectsRectangle (columnOf (10)));
    EXPECT_TRUE (kept.intersectsRectangle (columnOf (1)));
}

// A click on another card of the page shown moves the selection frame: only the frames of the
// two blocks and the two meters' outlines repaint, not the cards within (no control on them
// takes the focus), and the window shows the frame at its new place. So does a meter's click,
// and a card's glow while it is dragged.
TEST_F (WindowRepaints, ASelectionMovesOnlyTheFramesAndShowsTheWholePicture)
{
    auto& lfo1 = panel.lfoSections[0].card;
    auto& lfo2 = panel.lfoSections[1].card;
    ASSERT_EQ (panel.selectedSource, 0);

    const auto region = repaintAfter ([&]
    {
        const auto at = pointOn (lfo2, { 6 - lfo2.getWidth() / 2, 0 });   // the card's margin, clear of its controls
        mouse.pause();
        mouse.click (at, leftButton);
    });

    ASSERT_EQ (panel.selectedSource, 1);
    editor->setTopLeftPosition (0, 0);

    for (auto* card : { &lfo1, &lfo2 })
    {
        const auto bounds = boundsInWindow (*card);
        EXPECT_TRUE (region.intersectsRectangle (bounds.withHeight (1)));
        EXPECT_FALSE (region.intersectsRectangle (bounds.reduced (8)));
    }

    EXPECT_TRUE (region.containsRectangle (boundsInWindow (panel.sourceMeters[0])));
    EXPECT_FALSE (region.intersectsRectangle (boundsInWindow (panel.lfoSections[3].card)));

    repaintAfter ([&] { panel.selectSource (3); });       // a meter's click on the same page
    repaintAfter ([&] { panel.selectSource (6); });       // another page
    repaintAfter ([&] { panel.wanderSections[1].card.setDragSourceActive (true); });
    repaintAfter ([&] { panel.wanderSections[1].card.setDragSourceActive (false); });
}

// The pictures the page's components keep follow a resize and a change of section: after both,
// the window looks like one opened at that size on that section.
TEST_F (WindowRepaints, KeptPicturesFollowResizesAndSectionsLikeAFreshWindow)
{
    const struct { int section; juce::Point<int> size; } steps[] = {
        { 2, { 1540, 1000 } }, { 2, { 1300, 960 } }, { 0, { 1300, 960 } }, { 1, { 1700, 1100 } }, { 3, { 1700, 1100 } },
    };

    for (const auto& step : steps)
    {
        paintWholeWindow (*editor);

        if (panel.currentSection != step.section)
            panel.setSection (step.section);

        editor->setSize (step.size.x, step.size.y);
        tick();
        const auto shown = paintWholeWindow (*editor);

        auto fresh = std::make_unique<KorvidAudioProcessorEditor> (*processor);
        fresh->addToDesktop (0);
        fresh->setVisible (true);
        fresh->showModulationPage();
        fresh->modulationPanel.setSection (step.section);
        fresh->setSize (step.size.x, step.size.y);
        fresh->modulationPanel.timerCallback();

        EXPECT_TRUE (samePictures (shown, paintWholeWindow (*fresh))) << step.section << " at " << step.size.toString();
    }
}

// The card takes the keyboard focus of its click, so Return afterwards presses no control on it
// (an LFO card's first control is its dice, a Wander card's its SYNC).
TEST_F (WindowRepaints, AClickedCardKeepsTheFocusSoReturnPressesNothingOnIt)
{
    for (int source : { 1, 5 })
    {
        panel.selectSource (source);
        auto& card = source < 4 ? panel.lfoSections[static_cast<size_t> (source)].card
                                : panel.wanderSections[static_cast<size_t> (source - 4)].card;
        const auto before = processor->parameters.copyState().toXmlString();

        mouse.pause();
        mouse.click (pointOn (card, { 6 - card.getWidth() / 2, 0 }), leftButton);
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &card) << source;

        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (50);   // a button presses itself on the message loop
        EXPECT_EQ (processor->parameters.copyState().toXmlString(), before) << source;
    }
}

// The framework's drag image of a meter is its picture: taken of the meter alone, as before the
// meter was opaque, so the corners round its frame stay clear rather than showing the page.
TEST_F (WindowRepaints, AMetersDragImageKeepsItsCornersClear)
{
    auto& meter = panel.sourceMeters[2];
    juce::Image dragged;

    dragBetween (centreOf (meter), centreOf (panel.matrixTab), leftButton, [&]
    {
        auto* image = panel.getChildComponent (panel.getNumChildComponents() - 1);
        ASSERT_TRUE (panel.isDragAndDropActive());
        dragged = render (*image);
    });

    ASSERT_TRUE (dragged.isValid());
    EXPECT_EQ (dragged.getBounds(), meter.getLocalBounds());
    EXPECT_EQ (dragged.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (dragged.getPixelAt (meter.getWidth() / 2, 3).getAlpha(), 100);
    EXPECT_TRUE (meter.isOpaque());
}
