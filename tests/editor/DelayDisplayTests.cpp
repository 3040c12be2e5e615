#include "DelayLabTestSupport.h"

using namespace EditorTesting;

namespace
{
    struct DelayDisplayTest : public DelayLabFixture
    {
        // Where the echo train's centre axis lies in a rendering of the display.
        int axisRow() { return static_cast<int> (std::floor (10.0f + (display().getHeight() - 20) / 2.0f)); }

        // The dots on the centre axis, one per drawn repeat: white, however faint, where the arcs
        // are cyan or magenta. The arcs all start at the left edge, where they add up to a light mix.
        int countDotsOnTheAxis (const juce::Image& image)
        {
            const int y = axisRow();
            int dots = 0;
            bool inDot = false;

            for (int x = 10 + 3 + 6; x < image.getWidth() - 10; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int low = minChannel (c), high = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
                const bool bright = low > 32 && high - low < 60;
                dots += bright && ! inDot ? 1 : 0;
                inDot = bright;
            }

            return dots;
        }

        // The column of repeat k's dot in a train of `repeats`, both sides on the same delay, so
        // that the left and right dots lie on each other.
        int dotColumn (int k, int repeats)
        {
            const float x0 = 13.0f, x1 = static_cast<float> (display().getWidth() - 16);
            return static_cast<int> (x0 + (x1 - x0) * static_cast<float> (k) / static_cast<float> (repeats));
        }

        // How bright (the darkest channel) that dot is.
        int dotBrightness (const juce::Image& image, int k, int repeats)
        {
            return minChannel (image.getPixelAt (dotColumn (k, repeats), axisRow()));
        }

        void setDisplayDelays (double left, double right)
        {
            processor->displayDelayMs[0].store (left);
            processor->displayDelayMs[1].store (right);
        }

        // A pixel of the display's content area, by its position relative to the area's centre.
        juce::Point<int> contentPoint (float dx, float dy)
        {
            const float cx = 10.0f + (display().getWidth() - 20) / 2.0f, cy = 10.0f + (display().getHeight() - 20) / 2.0f;
            return { juce::roundToInt (cx + dx), juce::roundToInt (cy + dy) };
        }

        float contentSize() { return static_cast<float> (juce::jmin (display().getWidth(), display().getHeight()) - 20); }

        // Whether the Echo Orbit shows an echo on its outer (left) ring this many turns clockwise
        // from twelve o'clock. An echo of level 0.1 is faint, but well above the bare ring.
        bool isOrbitEchoAt (const juce::Image& image, double turns)
        {
            const float outer = 0.44f * contentSize();
            const float angle = static_cast<float> (turns * juce::MathConstants<double>::twoPi);
            const auto p = contentPoint (outer * std::sin (angle), -outer * std::cos (angle));
            return image.getPixelAt (p.x, p.y).getBlue() > 85;
        }

        // True once `quietMs` pass without a paint of the probe, trying for up to `timeoutMs`.
        static bool becomesQuiet (PaintProbe& probe, int quietMs, int timeoutMs)
        {
            const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

            while (juce::Time::getMillisecondCounter() < end)
            {
                probe.paints = 0;
                pumpMessages (quietMs);

                if (probe.paints == 0)
                    return true;
            }

            return false;
        }
    };
}

//==================================================================================================
// Modes, reset and zoom

TEST_F (DelayDisplayTest, EachLeftReleaseShowsTheNextViewAndEightFromLiteralEndAtHybrid)
{
    const int expected[] = { 1, 2, 3, 4, 5, 6, 0, 1 };

    for (const int mode : expected)
    {
        display().literalSnapshotValid = true;
        clickDisplay (leftButton);
        EXPECT_EQ (display().displayMode, mode);
        EXPECT_FALSE (display().literalSnapshotValid) << "the next Literal step repaints";
    }
}

TEST_F (DelayDisplayTest, ARightReleaseOnlyRunsTheCallbackAndWithoutOneDoesNothing)
{
    int calls = 0;
    display().onRightClick = [&calls] { ++calls; };
    showView (DisplayMode::vectorscope);
    display().zoomIndex = 7;

    clickDisplay (rightButton);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (display().displayMode, DisplayMode::vectorscope);
    EXPECT_EQ (display().zoomIndex, 7);

    display().onRightClick = nullptr;
    clickDisplay (rightButton);
    EXPECT_EQ (display().displayMode, DisplayMode::vectorscope);
}

TEST_F (DelayDisplayTest, ARightReleaseResetsTheViewAndZoomAndReturnsTheDelayLabToItsDisplayPage)
{
    showView (DisplayMode::spectrogram);
    display().zoomIndex = 9;
    display().literalSnapshotValid = true;
    panel().setPage (DeepEditPage::pitch);

    clickDisplay (rightButton);

    EXPECT_EQ (display().displayMode, DisplayMode::literal);
    EXPECT_EQ (display().zoomIndex, 4);
    EXPECT_FALSE (display().literalSnapshotValid);
    EXPECT_EQ (panel().currentPage, DeepEditPage::display);
    EXPECT_TRUE (panel().pageButtons[0]->getToggleState());
}

TEST_F (DelayDisplayTest, TheWheelZoomsInPowersOfTwoAroundOneBarAndStopsAtTheEnds)
{
    ASSERT_EQ (processor->hostBpm.load(), 120.0);
    EXPECT_DOUBLE_EQ (display().getZoomWindowSeconds(), 2.0);

    for (int step = 0; step < 6; ++step)
        wheel (display(), 1.0f);

    EXPECT_EQ (display().zoomIndex, 10);
    EXPECT_DOUBLE_EQ (display().getZoomWindowSeconds(), 128.0);
    wheel (display(), 1.0f);
    EXPECT_EQ (display().zoomIndex, 10);

    for (int step = 0; step < 10; ++step)
        wheel (display(), -1.0f);

    EXPECT_EQ (display().zoomIndex, 0);
    EXPECT_DOUBLE_EQ (display().getZoomWindowSeconds(), 0.125);
    wheel (display(), -1.0f);
    EXPECT_EQ (display().zoomIndex, 0);

    processor->hostBpm.store (60.0);
    display().zoomIndex = 4;
    EXPECT_DOUBLE_EQ (display().getZoomWindowSeconds(), 4.0);
}

//==================================================================================================
// The echo train

TEST_F (DelayDisplayTest, TheEchoTrainDrawsOneRepeatPerVisibleEchoOfTheFeedbackOrTheGate)
{
    struct Case
    {
        const char* what;
        float feedback, gateEnabled, gateMode, gateRepeats;
        double delayMs;
        float pingPong;
        int repeats, dots;
    };

    const Case cases[] = {
        { "feedback 0.46 fades below 0.006 after 7", 0.46f, 0, 0, 8, 500.0, 0, 7, 7 },
        { "almost no feedback still shows one", 0.004f, 0, 0, 8, 500.0, 0, 1, 1 },
        { "feedback 0.99 stops at 24", 0.99f, 0, 0, 8, 500.0, 0, 24, 24 },
        { "the gate counts 8 repeats whatever the feedback", 0.99f, 1, 0, 8, 500.0, 0, 8, 8 },
        { "4 s of gate time at 437.5 ms", 0.46f, 1, 1, 8, 437.5, 0, 10, 10 },
        { "ping-pong alternates 7 + 7", 0.46f, 0, 0, 8, 500.0, 1, 7, 14 },
    };

    showView (DisplayMode::literal);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParameter ("feedbackL", c.feedback);
        setParameter ("feedbackR", c.feedback);
        setParameter ("gateEnabled", c.gateEnabled);
        setParameter ("gateMode", c.gateMode);
        setParameter ("gateRepeats", c.gateRepeats);
        setParameter ("gateTime", 4000.0f);
        setParameter ("pingPong", c.pingPong);
        setDisplayDelays (c.delayMs, c.delayMs);

        EXPECT_EQ (display().countVisibleRepeats (c.feedback, c.delayMs), c.repeats);
        EXPECT_EQ (countDotsOnTheAxis (render (display())), c.dots);
    }
}

TEST_F (DelayDisplayTest, AFrozenLoopShowsEveryRepeatAtFullBrightnessAndSaysSo)
{
    showView (DisplayMode::literal);
    // Where FROZEN LOOP is written, short of the last repeat's dot.
    const auto labelArea = juce::Rectangle<int> (display().getWidth() - 110, axisRow() - 9, 80, 18);
    const auto brightPixelsIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += minChannel (image.getPixelAt (x, y)) > 120 ? 1 : 0;

        return count;
    };

    const auto flowing = render (display());
    setParameter ("freeze", 1.0f);
    const auto frozen = render (display());

    EXPECT_EQ (brightPixelsIn (flowing, labelArea), 0);
    EXPECT_GT (brightPixelsIn (frozen, labelArea), 40) << "FROZEN LOOP";

    // The last of the seven repeats: faint while the echoes fade, as bright as the first when frozen.
    EXPECT_LT (dotBrightness (flowing, 7, 7), 205);
    EXPECT_GT (dotBrightness (frozen, 7, 7), 240);
}

TEST_F (DelayDisplayTest, TheEchoTrainDimsTheRepeatsInsideTheFadeInAndThoseTheBucketBrigadeWearsDown)
{
    // Seven repeats of 500 ms on each side.
    setDisplayDelays (500.0, 500.0);
    showView (DisplayMode::literal);
    const auto plain = render (display());

    struct Case
    {
        const char* what;
        float fadeIn, bucketBrigade, bbdAge, bucketLoss;
        bool dimmed[7];   // repeats 1 .. 7
    };

    const Case cases[] = {
        { "FADE IN over two repeats halves the first", 1000.0f, 0.0f, 0.35f, 0.0f, { true, false, false, false, false, false, false } },
        { "an aged, lossy bucket brigade darkens every repeat", 0.0f, 1.0f, 1.0f, 1.0f, { true, true, true, true, true, true, true } },
        { "age and loss do nothing while the bucket brigade is off", 0.0f, 0.0f, 1.0f, 1.0f, { false, false, false, false, false, false, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParameter ("fadeIn", c.fadeIn);
        setParameter ("bucketBrigade", c.bucketBrigade);
        setParameter ("bbdAge", c.bbdAge);
        setParameter ("bucketLoss", c.bucketLoss);
        const auto shaped = render (display());
        int drops[8] {};

        for (int k = 1; k <= 7; ++k)
        {
            drops[k] = dotBrightness (plain, k, 7) - dotBrightness (shaped, k, 7);

            if (c.dimmed[k - 1])
                EXPECT_GT (drops[k], 4) << "repeat " << k;
            else
                EXPECT_EQ (drops[k], 0) << "repeat " << k;
        }

        // Each trip through the buckets wears a repeat down further.
        if (c.bucketBrigade > 0.5f)
            EXPECT_GT (drops[7], 3 * drops[1]);
    }
}

TEST_F (DelayDisplayTest, CrossfeedDrawsOneMarkAcrossTheAxisPerRepeatOfTheShorterTrainUpToSix)
{
    setDisplayDelays (500.0, 500.0);
    showView (DisplayMode::literal);

    // The marks cross the axis between the dots: each is one run of changed pixels along it.
    const auto marksOnTheAxis = [this] (const juce::Image& without, const juce::Image& with)
    {
        int runs = 0;
        bool inRun = false;

        for (int x = 0; x < without.getWidth(); ++x)
        {
            const bool changed = without.getPixelAt (x, axisRow()) != with.getPixelAt (x, axisRow());
            runs += changed && ! inRun ? 1 : 0;
            inRun = changed;
        }

        return runs;
    };

    struct Case
    {
        const char* what;
        float feedbackL, feedbackR;
        int marks;
    };

    const Case cases[] = {
        { "seven repeats a side give six", 0.46f, 0.46f, 6 },
        { "three on the left give three", 0.1f, 0.46f, 3 },
        { "a single repeat still gives two", 0.46f, 0.004f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParameter ("feedbackL", c.feedbackL);
        setParameter ("feedbackR", c.feedbackR);
        setParameter ("crossfeed", 0.0f);
        const auto without = render (display());

        setParameter ("crossfeed", 0.005f);
        EXPECT_EQ (countDifferingPixels (without, render (display())), 0) << "too little crossfeed to mark";

        setParameter ("crossfeed", 1.0f);
        const auto with = render (display());
        EXPECT_EQ (marksOnTheAxis (without, with), c.marks);
        EXPECT_GT (countDifferingPixels (without, with), 100 * c.marks) << "each mark reaches well above and below the axis";
    }
}

TEST_F (DelayDisplayTest, TheLiteralViewRepaintsOnlyWhenAnInputChangesAndGateOnCountsAboveSeventeenSeconds)
{
    PaintProbe probe;
    display().addAndMakeVisible (probe);
    probe.setBounds (3, 3, 2, 2);

    setParameter ("gateTime", 20000.0f);
    setParameter ("gateRepeats", 8.0f);
    setParameter ("gateMode", 0.0f);
    panel().setPage (DeepEditPage::gate);
    pointOn (panel().gateOnButton);   // the window moves, if it must, before the counting starts
    showView (DisplayMode::literal);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return display().literalSnapshotValid && probe.paints > 0; }, 5000));

    // Drawn every tick, it would never fall quiet; a loaded machine may still deliver a late paint.
    EXPECT_TRUE (becomesQuiet (probe, 300, 3000)) << "nothing changed, so nothing is drawn again";

    probe.paints = 0;
    click (panel().gateOnButton);
    ASSERT_EQ (parameterValue ("gateEnabled"), 1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.paints > 0; }, 5000)) << "the gate now limits the train";

    ASSERT_TRUE (becomesQuiet (probe, 300, 3000));
    click (panel().gateOnButton);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return probe.paints > 0; }, 5000)) << "and now it no longer does";
}

//==================================================================================================
// The clock

TEST_F (DelayDisplayTest, AHiddenDisplayStandsStillAndComesBackWithoutAJump)
{
    // A hidden window leaves the panel visible and its timer running, but the display is not
    // showing: the timer step must neither analyse the output nor draw a column.
    constexpr double hz = 46.0 * 44100.0 / 2048.0;
    publishOutput ([hz] (int i) { return std::pair { sine (i, hz, 0.5f), 0.0f }; });
    showView (DisplayMode::spectrogram);
    render (display());
    const auto picture = display().spectrogramImage.createCopy();

    editor->setVisible (false);
    ASSERT_TRUE (panel().isTimerRunning());
    tick();
    EXPECT_EQ (display().bandLevels[0][144], 0.0f) << "no analysis";
    EXPECT_EQ (countDifferingPixels (picture, display().spectrogramImage), 0) << "no new column";

    showView (DisplayMode::echoOrbit);
    display().orbitPhase = 0.0;
    tick();
    EXPECT_EQ (display().orbitPhase, 0.0) << "no turn";
    editor->setVisible (true);

    // After a spell on the other page the first step back takes at most a quarter of a second,
    // never less than none: at 120 BPM at most an eighth of a turn.
    struct Case
    {
        const char* what;
        double lastTickBeforeNowMs, turns;
    };

    const Case cases[] = {
        { "seven seconds away", 7100.0, 0.125 },
        { "a clock that stepped back", -1000.0, 0.0 },
    };

    ASSERT_EQ (processor->hostBpm.load(), 120.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->showModulationPage();
        // The last step before the page was left.
        display().lastTickMs = juce::Time::getMillisecondCounterHiRes() - c.lastTickBeforeNowMs;
        editor->showMainPage();
        display().orbitPhase = 0.0;
        tick();
        EXPECT_NEAR (display().orbitPhase, c.turns, 1.0e-9);
    }
}

//==================================================================================================
// Signal views

TEST_F (DelayDisplayTest, ABinCentredSineOnTheLeftFillsItsBandAndLeavesTheRightAtTheFloor)
{
    // Bin 46 of the 2048-point transform at 44.1 kHz; band 144 covers 974 .. 1000 Hz.
    constexpr double hz = 46.0 * 44100.0 / 2048.0;
    publishOutput ([hz] (int i) { return std::pair { sine (i, hz, 0.5f), 0.0f }; });
    showView (DisplayMode::spectrum);
    tick();

    const auto& left = display().bandLevels[0];
    EXPECT_NEAR (left[144], 1.0f, 0.002f);

    // Neighbouring bands share bins, so the line is a few bands wide, and nothing beyond them.
    for (int j = 0; j < DelayDisplay::numBands; ++j)
        EXPECT_TRUE ((j >= 140 && j <= 148) || left[j] < 0.01f) << "band " << j << " at " << left[j];

    EXPECT_NEAR (display().peakHoldLeft[144], 1.0f, 0.002f);

    for (const float level : display().bandLevels[1])
        ASSERT_EQ (level, 0.0f);

    // Silence: each band closes 22 % of its gap per step, the peak hold falls by 0.006.
    const float before = left[144];
    publishOutput ([] (int) { return std::pair { 0.0f, 0.0f }; });
    tick();
    EXPECT_NEAR (left[144], before * 0.78f, 1.0e-5f);
    EXPECT_NEAR (display().peakHoldLeft[144], before - 0.006f, 1.0e-5f);

    saveSnapshot (render (display()), "delay-display-spectrum-after-one-silent-step");
}

TEST_F (DelayDisplayTest, BelowFortyKilohertzNoFrequencyGridFallsOutsideTheSpectrum)
{
    // At 19.5 kHz the top band is 9750 Hz, and the 10k line would land just right of the plot.
    processor->currentSampleRate.store (19500.0);
    showView (DisplayMode::literal);
    const auto plain = render (display());
    showView (DisplayMode::spectrum);
    const auto spectrum = render (display());

    const int marginLeft = display().getWidth() - 10, y = display().getHeight() / 2;

    for (int x = marginLeft; x < display().getWidth() - 1; ++x)
        EXPECT_EQ (spectrum.getPixelAt (x, y), plain.getPixelAt (x, y)) << "x " << x;
}

TEST_F (DelayDisplayTest, TheCorrelationMeterReadsPlusOneForMonoMinusOneForInvertedAndZeroForOneSide)
{
    struct Case
    {
        const char* what;
        float rightFactor, leftFactor, correlation;
        bool barRight, barLeft;
    };

    const Case cases[] = {
        { "L = R", 1.0f, 1.0f, 1.0f, true, false },
        { "R = -L", -1.0f, 1.0f, -1.0f, false, true },
        { "left only", 0.0f, 1.0f, 0.0f, false, false },
    };

    showView (DisplayMode::vectorscope);
    const int meterY = display().getHeight() - 10 - 9;
    const int cx = 10 + (display().getWidth() - 20) / 2;
    const juce::Colour meterTrack { 0xff1e2432 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        publishOutput ([&c] (int i)
        {
            const float s = sine (i, 330.0, 0.5f);
            return std::pair { c.leftFactor * s, c.rightFactor * s };
        });

        float left[DelayDisplay::vectorscopeSamples], right[DelayDisplay::vectorscopeSamples];
        processor->getScopeSamples (left, right, DelayDisplay::vectorscopeSamples);
        EXPECT_NEAR (DelayDisplay::measureCorrelation (left, right, DelayDisplay::vectorscopeSamples), c.correlation, 1.0e-5f);

        const auto image = render (display());
        EXPECT_TRUE (pixelIs (image, cx + 100, meterY, c.barRight ? Palette::cyan : meterTrack, 30));
        EXPECT_TRUE (pixelIs (image, cx - 100, meterY, c.barLeft ? Palette::magenta : meterTrack, 30));
        saveSnapshot (image, juce::String ("delay-display-vectorscope-") + c.what);
    }
}

TEST_F (DelayDisplayTest, TheWaveformShowsTheLeftPeaksAboveTheAxisInCyanAndTheRightBelowInMagenta)
{
    showView (DisplayMode::waveform);
    const auto silent = render (display());

    publishOutput ([] (int) { return std::pair { 1.0f, 1.0f }; }, 44100);
    const auto loud = render (display());

    const float quarter = 0.25f * (display().getHeight() - 20);
    const auto above = contentPoint (0.0f, -quarter), below = contentPoint (0.0f, quarter);

    const auto nothing = silent.getPixelAt (above.x, above.y);
    EXPECT_LT (nothing.getGreen(), nothing.getRed() + 25);
    const auto cyanSide = loud.getPixelAt (above.x, above.y), magentaSide = loud.getPixelAt (below.x, below.y);
    EXPECT_GT (cyanSide.getGreen(), cyanSide.getRed() + 40);
    EXPECT_GT (magentaSide.getRed(), magentaSide.getGreen() + 40);
}

TEST_F (DelayDisplayTest, HybridDrawsTheOutputHistoryOverTheEchoTrain)
{
    // Full-scale output over more than the two seconds of the window, so that the history's
    // translucent body lies on every repeat's dot just above the axis.
    publishOutput ([] (int) { return std::pair { 1.0f, 1.0f }; }, 3 * 44100);
    setDisplayDelays (500.0, 500.0);
    showView (DisplayMode::literal);
    const auto train = render (display());
    showView (DisplayMode::hybrid);
    const auto hybrid = render (display());

    const int y = axisRow() - 1;

    for (int k = 1; k <= 7; ++k)
    {
        const int x = dotColumn (k, 7);
        const auto dot = train.getPixelAt (x, y), covered = hybrid.getPixelAt (x, y);
        ASSERT_GT (minChannel (dot), 150) << "repeat " << k << " has a light dot";

        // Under the cyan history the dot loses red; drawn over it, it would stay as light.
        EXPECT_LT (covered.getRed(), dot.getRed() - 40) << "repeat " << k;
        EXPECT_GT (covered.getBlue(), 200) << "repeat " << k << " still shows through";
    }
}

TEST_F (DelayDisplayTest, TheSpectrogramScrollsTwoPixelsPerStepAndStartsAgainWhenResized)
{
    constexpr double hz = 46.0 * 44100.0 / 2048.0;
    showView (DisplayMode::spectrogram);
    render (display());
    ASSERT_TRUE (display().spectrogramImage.isValid());

    const auto& image = display().spectrogramImage;
    const int w = image.getWidth();
    const auto brightestRow = [&image] (int x)
    {
        int row = 0;

        for (int y = 1; y < image.getHeight(); ++y)
            if (minChannel (image.getPixelAt (x, y)) > minChannel (image.getPixelAt (x, row)))
                row = y;

        return row;
    };

    publishOutput ([hz] (int i) { return std::pair { sine (i, hz, 0.5f), 0.0f }; });
    tick();
    const int row = brightestRow (w - 1);
    EXPECT_TRUE (coloursClose (image.getPixelAt (w - 1, row), juce::Colours::white, 3)) << "0 dBFS is white";
    EXPECT_TRUE (coloursClose (image.getPixelAt (w - 2, row), juce::Colours::white, 3));
    EXPECT_EQ (image.getPixelAt (w - 3, row), juce::Colour (0xff040610));
    EXPECT_EQ (image.getPixelAt (w - 1, 0), juce::Colour (0xff040610)) << "nothing at the top band";

    tick();
    EXPECT_TRUE (coloursClose (image.getPixelAt (w - 3, row), juce::Colours::white, 3));
    EXPECT_EQ (image.getPixelAt (w - 5, row), juce::Colour (0xff040610));

    display().setSize (display().getWidth() - 40, display().getHeight());
    render (display());
    EXPECT_EQ (display().spectrogramImage.getWidth(), w - 40);
    EXPECT_EQ (display().spectrogramImage.getPixelAt (w - 41, row), juce::Colour (0xff040610));
}

TEST_F (DelayDisplayTest, EverySpectrogramRowShowsItsOwnBandAtHeightsWhereRoundingSlipsABand)
{
    // Every other band lit: a row one band off shows the other of the two colours.
    for (int band = 0; band < DelayDisplay::numBands; ++band)
        display().bandLevels[0][band] = band % 2 == 0 ? 1.0f : 0.0f;

    showView (DisplayMode::spectrogram);

    // Picture heights at which the row's band, worked out in floating point, lands one low in
    // some rows where the exact value is a whole number (and at 16, 52, 86 and 103 even in double).
    for (const int height : { 10, 16, 52, 86, 103, 400, 763 })
    {
        display().setSize (60, height + 20);
        render (display());   // sizes the picture to the content area
        const auto& image = display().spectrogramImage;
        ASSERT_EQ (image.getHeight(), height);
        display().drawSpectrogramColumn();

        int wrongRows = 0;
        juce::String firstWrongRows;

        for (int row = 0; row < height; ++row)
        {
            // Top row the highest band: the integer part of (1 - row / (height - 1)) x 255.
            const int band = (height - 1 - row) * 255 / (height - 1);
            const auto expected = band % 2 == 0 ? juce::Colours::white : juce::Colour (0xff040610);
            const bool right = coloursClose (image.getPixelAt (image.getWidth() - 2, row), expected, 2)
                            && coloursClose (image.getPixelAt (image.getWidth() - 1, row), expected, 2);

            if (! right && ++wrongRows <= 4)
                firstWrongRows << " " << row << " (band " << band << ")";
        }

        EXPECT_EQ (wrongRows, 0) << "height " << height << ", first rows" << firstWrongRows;
    }
}

TEST_F (DelayDisplayTest, TheSpectrogramColourRunsThroughPurpleMagentaAndCyanToWhiteAtItsSegmentPoints)
{
    showView (DisplayMode::spectrogram);
    render (display());
    const auto& image = display().spectrogramImage;
    ASSERT_TRUE (image.isValid());

    const juce::Colour background { 0xff040610 }, purple { 0xff5c3492 }, magenta { 0xffef3eff }, cyan { 0xff24d6ff },
                       white { 0xffffffff };
    const auto halfway = [] (juce::Colour a, juce::Colour b)
    {
        const auto mean = [] (juce::uint8 p, juce::uint8 q) { return static_cast<juce::uint8> ((p + q + 1) / 2); };
        return juce::Colour (mean (a.getRed(), b.getRed()), mean (a.getGreen(), b.getGreen()), mean (a.getBlue(), b.getBlue()));
    };

    struct Point
    {
        float level;
        juce::Colour colour;
    };

    // The segment points, and the middle of each segment, where the colour is the mean of its ends.
    const Point points[] = {
        { 0.0f, background }, { 0.165f, halfway (background, purple) },
        { 0.33f, purple },    { 0.475f, halfway (purple, magenta) },
        { 0.62f, magenta },   { 0.735f, halfway (magenta, cyan) },
        { 0.85f, cyan },      { 0.925f, halfway (cyan, white) },
        { 1.0f, white },
    };

    int channel = 0;

    for (const auto& p : points)
    {
        // The louder channel sets the colour, so the level comes from each channel in turn.
        for (int band = 0; band < DelayDisplay::numBands; ++band)
        {
            display().bandLevels[channel][band] = p.level;
            display().bandLevels[1 - channel][band] = 0.0f;
        }

        channel = 1 - channel;
        display().drawSpectrogramColumn();
        EXPECT_TRUE (pixelIs (image, image.getWidth() - 1, image.getHeight() / 2, p.colour, 2)) << "level " << p.level;
    }
}

TEST_F (DelayDisplayTest, TheEchoOrbitShowsTheEchoesOfTwoBarsAndAFrozenLoopKeepsThemAll)
{
    // 750 ms at 120 BPM: the echoes fall at 3/8, 3/4, 9/8, 3/2 and 15/8 of a turn. Feedback 0.1
    // leaves 1 and 0.1 before the level drops below 0.02; frozen, all five stay.
    setParameter ("feedbackL", 0.1f);
    setParameter ("feedbackR", 0.1f);
    setDisplayDelays (750.0, 750.0);
    showView (DisplayMode::echoOrbit);
    display().orbitPhase = 0.0;

    const auto flowing = render (display());
    EXPECT_TRUE (isOrbitEchoAt (flowing, 3.0 / 8.0));
    EXPECT_TRUE (isOrbitEchoAt (flowing, 3.0 / 4.0));
    EXPECT_FALSE (isOrbitEchoAt (flowing, 1.0 / 8.0)) << "the third echo is below 0.02";

    setParameter ("freeze", 1.0f);
    const auto frozen = render (display());

    for (const double turns : { 3.0 / 8.0, 3.0 / 4.0, 1.0 / 8.0, 1.0 / 2.0, 7.0 / 8.0 })
        EXPECT_TRUE (isOrbitEchoAt (frozen, turns)) << turns << " of a turn";

    saveSnapshot (frozen, "delay-display-echo-orbit-frozen");

    // A quarter of a bar later the picture has turned back by a quarter.
    processor->hostBpm.store (120.0);
    display().lastTickMs = juce::Time::getMillisecondCounterHiRes() - 250.0;
    tick();
    EXPECT_NEAR (display().orbitPhase, 0.125, 0.01);
}

TEST_F (DelayDisplayTest, WithPingPongTheOrbitsEchoesComeBackAfterBothDelaysThroughTheOtherSidesFeedback)
{
    // 250 ms at 120 BPM is an eighth of a turn. Without ping-pong the left ring's echoes come
    // every eighth through the left feedback of 0.1: levels 1, 0.1, then below 0.02. With it
    // they come every quarter through the right feedback of 0.9, twice per round trip: levels 1,
    // 0.81, 0.66 ... (the fourth lies under the NOW marker).
    setParameter ("feedbackL", 0.1f);
    setParameter ("feedbackR", 0.9f);
    setDisplayDelays (250.0, 250.0);
    showView (DisplayMode::echoOrbit);
    display().orbitPhase = 0.0;
    ASSERT_EQ (processor->hostBpm.load(), 120.0);

    struct Case
    {
        float pingPong;
        double turns;
        bool echo;
    };

    const Case cases[] = {
        { 0.0f, 1.0 / 8.0, true }, { 0.0f, 1.0 / 4.0, true }, { 0.0f, 3.0 / 8.0, false }, { 0.0f, 1.0 / 2.0, false },
        { 1.0f, 1.0 / 8.0, false }, { 1.0f, 1.0 / 4.0, true }, { 1.0f, 1.0 / 2.0, true }, { 1.0f, 3.0 / 4.0, true },
    };

    for (const auto& c : cases)
    {
        setParameter ("pingPong", c.pingPong);
        EXPECT_EQ (isOrbitEchoAt (render (display()), c.turns), c.echo)
            << (c.pingPong > 0.5f ? "ping-pong, " : "") << c.turns << " of a turn";
    }

    saveSnapshot (render (display()), "delay-display-echo-orbit-ping-pong");
}
