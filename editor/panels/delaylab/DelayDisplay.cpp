/*
 * Turns parameters, host tempo and clicks into what the delay display shows. The constructor looks
 * up the parameter pointers once; from then on drawnValue and drawnSwitch serve the signature and
 * the repeat count, which falls back to defaults for missing entries. A left release steps
 * displayMode and the wheel steps zoomIndex, and both ask for a repaint. paint then lays down the
 * cached background and hands the inset content area to the drawing method of the current view.
 */
#include "DelayDisplay.h"

#include "editor/JuceCompat.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

namespace
{
    // Ties a parameter's ID to the value that is drawn when the lookup gives a null pointer.
    struct DrawnParameterSource
    {
        const char* paramID;
        float fallback;   // read when the tree lacks the parameter
    };

    // In the order of DrawnParameter.
    constexpr DrawnParameterSource drawnParameterSources[] = {
        { "feedbackL", 0.46f }, { "feedbackR", 0.46f }, { "falloffCurve", 0.0f }, { "repeatPitch", 0.0f },
        { "pitchWindow", 12.0f }, { "spin", 0.0f }, { "wow", 0.0f }, { "flutter", 0.0f }, { "drift", 0.0f },
        { "stereoSpread", 0.0f }, { "crossfeed", 0.0f }, { "pingPong", 0.0f }, { "fadeIn", 0.0f },
        { "fadeOut", 0.0f }, { "freeze", 0.0f }, { "bucketBrigade", 0.0f }, { "bbdAge", 0.35f },
        { "bucketLoss", 0.1f }, { "gateMode", 0.0f }, { "gateEnabled", 0.0f }, { "gateRepeats", 8.0f },
        { "gateTime", 4000.0f },
    };

    // Catches a missing or surplus row at compile time, but not two swapped rows: the table is
    // indexed by DrawnParameter, so a new entry must go to the same position in both.
    static_assert (std::size (drawnParameterSources) == DrawnParameter::count);

    constexpr double beatsPerBar = 4.0;
}

DelayDisplay::DelayDisplay (KorvidAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    // A null pointer may stay in the array, since drawnValue tests for it before reading.
    for (int i = 0; i < DrawnParameter::count; ++i)
        drawnParameters[i] = processor.getRawParameterPointer (drawnParameterSources[i].paramID);

    // An opaque component promises JUCE to cover its whole area, which drawBackground does before
    // any view is drawn.
    setOpaque (true);
}

DelayDisplay::~DelayDisplay() = default;

//==================================================================================================
// Input

// A right release only asks the owner to reset the display; any other release shows the next view.
void DelayDisplay::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // Calling an empty std::function would throw, so a display without an owner's callback
        // ignores the right button.
        if (onRightClick)
            onRightClick();

        return;
    }

    // The stored signature belongs to the view being left, so it must not count as current for the
    // next one.
    literalSnapshotValid = false;
    // The modulo leads from the last view, echoOrbit (6), back to literal (0).
    displayMode = (displayMode + 1) % DisplayMode::count;
    repaint();
}

void DelayDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One wheel event moves the zoom by one step however large its delta; deltas within 0.001 of
    // zero leave it alone. The index stays within 0 to maxZoomIndex.
    if (wheel.deltaY < -0.001f)
        zoomIndex = juce::jmax (0, zoomIndex - 1);
    else if (wheel.deltaY > 0.001f)
        zoomIndex = juce::jmin (maxZoomIndex, zoomIndex + 1);

    repaint();
}

double DelayDisplay::getZoomWindowSeconds() const
{
    // Index 4 is one bar, 0 a sixteenth of a bar and 10 is 64 bars. At 120 BPM one bar gives 1 * 4
    // * 60 / 120 = 2 seconds. Limiting the tempo keeps a reported 0 out of the division.
    const double bars = std::pow (2.0, zoomIndex - 4);
    return bars * beatsPerBar * 60.0 / juce::jlimit (20.0, 400.0, processor.hostBpm.load());
}

//==================================================================================================
// Inputs of the echo train

float DelayDisplay::drawnValue (DrawnParameter::Index index) const
{
    // Relaxed order suffices for a lone value, but several reads in a row may mix values from
    // before and after a change.
    const auto* raw = drawnParameters[index];
    return raw != nullptr ? raw->load (std::memory_order_relaxed) : drawnParameterSources[index].fallback;
}

bool DelayDisplay::drawnSwitch (DrawnParameter::Index index) const
{
    return drawnValue (index) > 0.5f;
}

DelayDisplay::EchoTrainSignature DelayDisplay::readEchoTrainSignature() const
{
    // Slots 0 and 1 hold the delay times, so parameter i sits in slot 2 + i; gateEnabled, index
    // 19, is in slot 21.
    EchoTrainSignature signature;
    signature[0] = static_cast<float> (processor.getDisplayDelayMs (0));
    signature[1] = static_cast<float> (processor.getDisplayDelayMs (1));

    for (int i = 0; i < DrawnParameter::count; ++i)
        signature[static_cast<size_t> (2 + i)] = drawnValue (static_cast<DrawnParameter::Index> (i));

    return signature;
}

int DelayDisplay::countVisibleRepeats (float feedback, double delayMs) const
{
    // An enabled gate decides the count alone; feedback is not looked at.
    if (drawnSwitch (DrawnParameter::gateEnabled))
    {
        // In time mode a gate of 4000 ms over a delay of 375 ms gives 10.67, rounded up to 11
        // repeats. Taking the delay as at least 1 ms avoids a division by zero.
        const bool timeMode = static_cast<int> (drawnValue (DrawnParameter::gateMode)) != 0;
        const double repeats = timeMode ? std::ceil (drawnValue (DrawnParameter::gateTime) / juce::jmax (delayMs, 1.0))
                                        : std::round (drawnValue (DrawnParameter::gateRepeats));
        return repeats <= 0.0 ? 1 : static_cast<int> (juce::jmin (repeats, 32.0));
    }

    // A feedback of 0.46 gives log(0.006) / log(0.46) = 6.6, so 7 repeats. The upper limit of 0.99
    // keeps the divisor from reaching log(1) = 0; from about 0.81 upwards the cap of 24 applies.
    if (feedback > 0.005f)
    {
        // Repeats until the level falls below 0.006.
        const double repeats = std::ceil (std::log (0.006) / std::log (juce::jlimit (0.02, 0.99, static_cast<double> (feedback))));
        return repeats <= 1.0 ? 2 : static_cast<int> (juce::jmin (repeats, 24.0));
    }

    return 1;
}

//==================================================================================================
// Painting

void DelayDisplay::paint (juce::Graphics& g)
{
    drawBackground (g);

    const juce::Rectangle<float> area (10.0f, 10.0f, static_cast<float> (juce::jmax (getWidth() - 20, 0)),
                                       static_cast<float> (juce::jmax (getHeight() - 20, 0)));

    // With a 10 pixel inset on both sides, a display 20 pixels wide or high has no content area
    // left.
    if (area.isEmpty())
        return;

    switch (displayMode)
    {
        case DisplayMode::literal:      drawEchoTrainView (g, area); break;
        // The waveform comes second so that it lies over the echo train, at less than half the
        // strength of its own view.
        case DisplayMode::hybrid:       drawEchoTrainView (g, area); drawWaveformView (g, area, 0.42f); break;
        case DisplayMode::waveform:     drawWaveformView (g, area, 0.94f); break;
        case DisplayMode::spectrum:     drawSpectrumView (g, area); break;
        case DisplayMode::vectorscope:  drawVectorscopeView (g, area); break;
        case DisplayMode::spectrogram:  drawSpectrogramView (g, area); break;
        case DisplayMode::echoOrbit:    drawEchoOrbitView (g, area); break;
        default: break;
    }
}

// The gradient is drawn once per size and scale and copied from then on: filled afresh it cost
// more than half of a frame.
void DelayDisplay::drawBackground (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int width = juce::roundToInt (static_cast<float> (getWidth()) * scale);
    const int height = juce::roundToInt (static_cast<float> (getHeight()) * scale);

    if (width <= 0 || height <= 0)
        return;

    // The scale is compared as well as the size: 200 units at scale 1 and 100 units at scale 2
    // need equally many pixels but a different border width.
    if (backgroundCache.getWidth() != width || backgroundCache.getHeight() != height || backgroundCacheScale != scale)
    {
        // The image is not cleared first because paintBackground fills it completely.
        backgroundCache = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (backgroundCache);
        // paintBackground measures in component units; this transform spreads them over the
        // physical pixels.
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (cacheGraphics);
        backgroundCacheScale = scale;
    }

    g.drawImage (backgroundCache, getLocalBounds().toFloat());
}

void DelayDisplay::paintBackground (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());

    juce::ColourGradient gradient (juce::Colour (0xff05141f), 0.0f, 0.0f, juce::Colour (0xff1c0822), w, h, false);
    gradient.addColour (0.48, juce::Colour (0xff080e1d));
    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds());

    g.setColour (juce::Colour (0xff2d3f52));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)), 1.0f);
}

void DelayDisplay::drawViewTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<float> area)
{
    const float width = juce::jmin (area.getWidth(), 220.0f);
    g.setFont (juce::Font (FontOptions (11.0f, juce::Font::bold)));
    // The colour literal has no alpha byte and would be invisible without withAlpha. The cast
    // picks the 0 to 255 overload: 0x8c is about 55 percent.
    g.setColour (juce::Colour (0xa0aac0).withAlpha (static_cast<juce::uint8> (0x8c)));
    g.drawText (title, textBox (area.getRight() - width, area.getY(), width, juce::jmin (area.getHeight(), 16.0f)),
                juce::Justification::centredRight, false);
}

juce::Rectangle<int> DelayDisplay::textBox (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h).toType<int>();
}

// The highest frequency the spectrum bands reach: half the sample rate (taken as at least 8 kHz),
// at most 20 kHz.
double DelayDisplay::topBandFrequency() const
{
    // 44.1 kHz gives the 20 kHz limit, 32 kHz gives 16 kHz, and a rate of 0 still gives 4 kHz.
    const double rate = juce::jmax (processor.currentSampleRate.load(), 8000.0);
    return juce::jmin (rate / 2.0, 20000.0);
}

juce::String DelayDisplay::frequencyLabel (int hz)
{
    // Integer division drops the remainder, so 1500 would read "1k"; pass whole thousands from
    // 1000 upwards.
    return hz >= 1000 ? juce::String (hz / 1000) + "k" : juce::String (hz);
}
