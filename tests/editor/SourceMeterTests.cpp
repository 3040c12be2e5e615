#include "EditorTestSupport.h"

using namespace EditorTesting;

namespace
{
    // A meter that counts its paints, so that a test can tell whether a push repainted it.
    struct PaintCountingMeter : public SourceMeter
    {
        int paints = 0;

        void paint (juce::Graphics& g) override
        {
            ++paints;
            SourceMeter::paint (g);
        }
    };

    // A meter of the page's size at the default editor size, 147 x 54: its trace runs from x 5
    // to 142 about the centre line y = 29, a value of 1 at y = 12.36 and -1 at y = 45.64.
    struct LoneMeter : public ::testing::Test
    {
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();
        PaintCountingMeter meter;

        static constexpr int traceX = 100;   // clear of the label
        static constexpr juce::uint32 background = 0xff080b12;

        LoneMeter()
        {
            meter.setBounds (0, 0, 147, 54);
        }

        // What 64 ticks of the page's timer record while the source publishes one value.
        void showConstant (int source, float value)
        {
            meter.setSource (processor.get(), source, "M");
            processor->sourceValues[source].store (value);

            for (int tick = 0; tick < 64; ++tick)
                meter.pushValue();
        }

        // The trace's colour over the meter's ground where the stroke covers a whole pixel.
        static juce::Colour traceColourOver (juce::Colour family)
        {
            return juce::Colour (background).overlaidWith (family.withAlpha (static_cast<juce::uint8> (0xe6)));
        }

        int paintsAfterPushing (float value)
        {
            processor->sourceValues[meter.sourceIndex].store (value);
            const int before = meter.paints;
            meter.pushValue();
            pumpMessages (150);
            return meter.paints - before;
        }
    };
}

// Each family's trace, and the frame of a selected meter, in its colour: cyan LFOs, magenta
// Wanders, purple-grey sequencers, and the external sources (mod wheel, velocity, aftertouch,
// input envelope) in the sequencers' colour like every index past the Wanders.
TEST_F (LoneMeter, TraceAndSelectionFrameAreDrawnInTheSourceFamilysColour)
{
    const juce::Colour lfo (0xff24d6ff), wander (0xffef3eff), seq (0xff9c83bc);
    const std::pair<int, juce::Colour> cases[] = { { 0, lfo }, { 3, lfo }, { 4, wander }, { 7, wander },
                                                   { 8, seq }, { 9, seq }, { 10, seq }, { 13, seq } };

    for (const auto& [source, family] : cases)
    {
        SCOPED_TRACE ("source " + std::to_string (source));
        showConstant (source, 1.0f);
        meter.setSelected (false);
        auto image = render (meter);
        EXPECT_TRUE (pixelIs (image, traceX, 12, traceColourOver (family), 12));
        EXPECT_FALSE (pixelIs (image, traceX, 1, family, 45));

        meter.setSelected (true);
        image = render (meter);
        EXPECT_TRUE (pixelIs (image, traceX, 1, family, 45));   // the frame's top edge
    }
}

// Values beyond -1..1 are drawn at the edge of the range, never beyond it.
TEST_F (LoneMeter, TraceIsClampedToTheRange)
{
    struct Case { float value; int row; };
    const Case cases[] = { { 1.0f, 12 }, { 3.0f, 12 }, { 0.75f, 16 }, { -1.0f, 45 }, { -3.0f, 45 } };
    const auto trace = traceColourOver (juce::Colour (0xffef3eff));   // Wander 2

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        showConstant (5, c.value);
        const auto image = render (meter);
        EXPECT_TRUE (pixelIs (image, traceX, c.row, trace, 12));
        EXPECT_TRUE (pixelIs (image, traceX, c.value > 0.0f ? c.row - 3 : c.row + 3, juce::Colour (background), 2));
    }
}

// The meter repaints while its trace moves and stops once the ring holds one value: the push
// that fills the ring with it still moves the trace (the last older value leaves), the next
// one does not.
TEST_F (LoneMeter, RepaintsUntilTheRingHoldsOneValue)
{
    meter.setSource (processor.get(), 2, "L3");
    meter.addToDesktop (0);
    meter.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return meter.paints > 0; }, 3000));
    pumpMessages (50);

    EXPECT_EQ (paintsAfterPushing (0.0f), 0);   // a fresh ring already holds zeros
    EXPECT_GE (paintsAfterPushing (0.5f), 1);

    for (int repeat = 1; repeat < 63; ++repeat)
        meter.pushValue();

    ASSERT_TRUE (pumpMessagesUntil ([this, before = meter.paints] { return meter.paints > before; }, 3000));
    pumpMessages (50);

    EXPECT_GE (paintsAfterPushing (0.5f), 1);   // the 64th 0.5: the last zero leaves the trace
    EXPECT_EQ (paintsAfterPushing (0.5f), 0);
}
