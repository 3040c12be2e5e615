#include "ModulationPageSupport.h"

#include <cmath>

using namespace EditorTesting;

namespace
{
    // A painter of 324 x 104: inner area (2, 2, 320, 100), steps 20 pixels wide.
    struct LonePainter : public ::testing::Test
    {
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        StepPaintEditor painter;

        LonePainter()
        {
            painter.setBounds (0, 0, 324, 104);
            painter.setSequencer (processor.get(), 0);
        }

        float step (int index) const
        {
            return processor->parameters.getRawParameterValue (KorvidAudioProcessor::seqParamID (0, KorvidAudioProcessor::seqStepSuffix (index)))->load();
        }
    };

    using StepPainterOnPage = ModulationPageFixture;
}

TEST_F (LonePainter, PressesAtAndBeyondTheEdgesSetTheNearestStepAndLevel)
{
    struct Case { float x, y; int step; float level; };
    const Case cases[] = {
        { 2.0f, 2.0f, 0, 1.0f },          // inner top-left corner
        { 0.0f, -30.0f, 0, 1.0f },        // above and left of the painter
        { 21.9f, 52.0f, 0, 0.5f },        // still the first step, half way up
        { 22.0f, 102.0f, 1, 0.0f },       // inner bottom edge
        { 100.0f, 500.0f, 4, 0.0f },      // below the painter
        { 321.9f, 27.0f, 15, 0.75f },     // the right edge
        { 322.0f, 2.0f, 15, 1.0f },
        { 900.0f, 77.0f, 15, 0.25f },     // right of the painter
    };

    for (const auto& c : cases)
    {
        processor->setSeqStep (0, c.step, c.level > 0.5f ? 0.0f : 1.0f);   // away from the expected value
        painter.paintStepAt ({ c.x, c.y });
        EXPECT_FLOAT_EQ (step (c.step), c.level) << c.x << ", " << c.y;
    }
}

TEST_F (LonePainter, BindsOnlyToTheTwoSequencersAndIgnoresTheMouseWithoutAProcessor)
{
    painter.setSequencer (processor.get(), 5);
    EXPECT_EQ (painter.seqIndex, 1);
    painter.setSequencer (processor.get(), -3);
    EXPECT_EQ (painter.seqIndex, 0);

    StepPaintEditor unbound;
    unbound.setBounds (0, 0, 324, 104);
    const float before = step (0);
    unbound.paintStepAt ({ 10.0f, 10.0f });
    EXPECT_FLOAT_EQ (step (0), before);

    // Without a processor only the frame is drawn: no bar, no handle.
    const auto image = render (unbound);
    EXPECT_FALSE (pixelIs (image, 12, 52, juce::Colour (0xf2ef3eff), 60));
    EXPECT_TRUE (std::isnan (unbound.lastDrawn[0]));
}

// Nothing is drawn before the first paint, so the first refresh must paint; a paint records
// exactly what it drew, the live steps while auto-randomise is on.
TEST_F (LonePainter, DrawsBarsAtTheirLevelsAndRemembersWhatItDrew)
{
    for (float value : painter.lastDrawn)
        EXPECT_TRUE (std::isnan (value));

    processor->setSeqStep (0, 0, 0.5f);
    processor->setSeqStep (0, 3, 1.0f);
    auto image = render (painter);
    EXPECT_FLOAT_EQ (painter.lastDrawn[3], 1.0f);
    EXPECT_FLOAT_EQ (painter.lastDrawn[0], 0.5f);

    // A step of 0.5 has its handle midway between 7 and H - 7; a step of 1 at 7.
    const auto handle = juce::Colour (0xf2ef3eff);
    EXPECT_TRUE (pixelIs (image, 12, 52, handle, 30));
    EXPECT_TRUE (pixelIs (image, 72, 7, handle, 30));
    EXPECT_FALSE (pixelIs (image, 12, 20, handle, 60));

    processor->seqLiveSteps[0][0].store (0.9f);
    processor->setSeqAutoRandomise (0, true);
    processor->seqLiveSteps[0][0].store (0.9f);
    painter.paintStepAt ({ 12.0f, 102.0f });   // changes the parameter, not what is shown
    render (painter);
    EXPECT_FLOAT_EQ (painter.lastDrawn[0], 0.9f);
    EXPECT_FLOAT_EQ (step (0), 0.0f);
}

// One stroke, press to release, is one undo step after the action before it.
TEST_F (StepPainterOnPage, AStrokeIsOneUndoStepNamedAfterItsSequencer)
{
    processor->randomiseLfo (2);
    processor->parameters.copyState();
    const float lfoWaveAfterRandomise = parameterValue ("lfo3Wave");
    const float step1Before = parameterValue ("seq1Step01"), step2Before = parameterValue ("seq1Step02");

    panel.setSection (2);
    auto& painter = panel.seqSections[0].stepPainter;
    const auto origin = editor->getLocalPoint (&painter, juce::Point<int> (0, 0)).toFloat();
    const float w = static_cast<float> (painter.getWidth() - 4);
    const float h = static_cast<float> (painter.getHeight() - 4);
    const auto at = [&] (int step, float level)
    {
        return origin + juce::Point<float> (2.0f + (static_cast<float> (step) + 0.5f) * w / 16.0f, 2.0f + (1.0f - level) * h);
    };

    mouse.pause();
    mouse.press (at (0, 1.0f), leftButton);
    mouse.dragTo (at (1, 0.75f));
    mouse.dragTo (at (2, 0.5f));
    mouse.release (at (2, 0.5f));

    EXPECT_NEAR (parameterValue ("seq1Step01"), 1.0f, 0.01f);
    EXPECT_NEAR (parameterValue ("seq1Step02"), 0.75f, 0.01f);
    EXPECT_EQ (processor->undoManager.getUndoDescriptions(), juce::StringArray ({ "Paint SEQ 1", "Randomise LFO 3" }));

    ASSERT_TRUE (processor->performUndo());
    EXPECT_FLOAT_EQ (parameterValue ("seq1Step01"), step1Before);
    EXPECT_FLOAT_EQ (parameterValue ("seq1Step02"), step2Before);
    EXPECT_FLOAT_EQ (parameterValue ("lfo3Wave"), lfoWaveAfterRandomise);
    EXPECT_EQ (undoName(), "Randomise LFO 3");

    // Only a painter on screen refreshes; once drawn, it repaints again only for a change.
    pumpMessages (50);
    EXPECT_FLOAT_EQ (painter.lastDrawn[0], step1Before);
    setParameter ("seq1Step01", 0.2f);
    painter.refreshIfChanged();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return painter.lastDrawn[0] == 0.2f; }, 2000));
}

// A refresh repaints only the bands between the steps' old and new levels; drawing just those
// over the last picture must give the picture a whole repaint gives, for rises, falls, the ends
// of the range and a step that stays.
TEST_F (LonePainter, RepaintingOnlyTheChangedBandsGivesTheWholePicture)
{
    const float before[16] = { 0.5f, 0.0f, 1.0f, 0.3f, 0.7f, 0.5f, 0.0f, 1.0f, 0.2f, 0.9f, 0.4f, 0.6f, 0.5f, 0.1f, 0.8f, 0.35f };
    const float after[16]  = { 0.5f, 1.0f, 0.0f, 0.31f, 0.2f, 0.9f, 0.02f, 0.97f, 0.8f, 0.1f, 0.4f, 0.65f, 0.0f, 1.0f, 0.79f, 0.6f };

    for (int i = 0; i < 16; ++i)
        processor->setSeqStep (0, i, before[i]);

    juce::Image picture (juce::Image::ARGB, painter.getWidth(), painter.getHeight(), true);
    {
        juce::Graphics g (picture);
        painter.paintEntireComponent (g, true);
    }

    EXPECT_TRUE (painter.changedArea().isEmpty());

    for (int i = 0; i < 16; ++i)
        processor->setSeqStep (0, i, after[i]);

    const auto bands = painter.changedArea();
    EXPECT_FALSE (bands.intersectsRectangle ({ 2 + 0 * 20 + 2, 0, 16, painter.getHeight() }));    // step 1 stayed
    EXPECT_FALSE (bands.intersectsRectangle ({ 2 + 10 * 20 + 2, 0, 16, painter.getHeight() }));   // step 11 stayed
    EXPECT_LT (bands.getBounds().getY(), 10);                                                  // a step reached the top

    for (const auto& band : bands)
        picture.clear (band);   // what lay there is gone; the paint must draw it again

    {
        juce::Graphics g (picture);
        g.reduceClipRegion (bands);
        painter.paintEntireComponent (g, true);
    }

    juce::Image whole (juce::Image::ARGB, painter.getWidth(), painter.getHeight(), true);
    {
        juce::Graphics g (whole);
        painter.paintEntireComponent (g, true);
    }

    for (int y = 0; y < whole.getHeight(); ++y)
        for (int x = 0; x < whole.getWidth(); ++x)
            ASSERT_EQ (picture.getPixelAt (x, y).getARGB(), whole.getPixelAt (x, y).getARGB()) << x << ", " << y;

    EXPECT_TRUE (painter.changedArea().isEmpty());
}
