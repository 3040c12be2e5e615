#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

class KorvidAudioProcessor;

// The display's views, in the order a left click cycles through them.
namespace DisplayMode
{
    enum Index : int
    {
        literal, hybrid, waveform, spectrum, vectorscope, spectrogram, echoOrbit,
        count
    };
}

// The parameters the echo train and the echo orbit are drawn from.
namespace DrawnParameter
{
    enum Index : int
    {
        feedbackL, feedbackR, falloffCurve, repeatPitch, pitchWindow, spin, wow, flutter, drift,
        stereoSpread, crossfeed, pingPong, fadeIn, fadeOut, freeze, bucketBrigade, bbdAge, bucketLoss,
        gateMode, gateEnabled, gateRepeats, gateTime,
        count
    };
}

// The Delay Lab's live delay display. The echo train ("Literal", and under the output history in
// "Hybrid") is drawn from the parameters; the signal views from what the processor publishes.
// The display keeps no clock of its own: the Delay Lab panel's 50 ms timer advances it (the
// spectrum analysis, the spectrogram column, the orbit's turn and the echo-train signature).
//
// The drawing of each view lives in a file of its own: DelayDisplayEchoTrain.cpp,
// DelayDisplayWaveform.cpp, DelayDisplaySpectrum.cpp (with the analysis),
// DelayDisplaySpectrogram.cpp, DelayDisplayVectorscope.cpp and DelayDisplayEchoOrbit.cpp.
class DelayDisplay : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    explicit DelayDisplay (KorvidAudioProcessor&);
    ~DelayDisplay() override;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // The time window of the history views: 2^(zoomIndex - 4) bars of four beats at the host tempo.
    double getZoomWindowSeconds() const;

    // The echo train's inputs: the delay times in effect, then the drawn parameters. The gate
    // fields keep slots of their own: folded into one float, a gate time beyond about 16.8 s
    // would swallow the GATE ON switch.
    static constexpr int signatureSize = 2 + DrawnParameter::count;
    using EchoTrainSignature = std::array<float, signatureSize>;
    EchoTrainSignature readEchoTrainSignature() const;

    // The number of repeats the echo train draws for one channel.
    int countVisibleRepeats (float feedback, double delayMs) const;

    // Spectrum analysis of the newest scope samples into the band levels (Spectrum and
    // Spectrogram views), and the spectrogram's step: two pixels to the left, one new column.
    void updateSpectrum();
    void drawSpectrogramColumn();

    // Pearson correlation of the two channels, 0 when either is silent.
    static float measureCorrelation (const float* left, const float* right, int numSamples);

    static constexpr int fftOrder = 11, fftSize = 1 << fftOrder;
    static constexpr int numBands = 256;
    static constexpr int vectorscopeSamples = 1536;
    static constexpr int orbitLevelSamples = 512;
    static constexpr int maxHistoryPoints = 2048;

    //==============================================================================================
    // State that the Delay Lab's timer drives and the editor's reset writes.
    std::function<void()> onRightClick;
    EchoTrainSignature literalSnapshot {};
    bool literalSnapshotValid = false;

    juce::dsp::FFT fft { fftOrder };
    juce::dsp::WindowingFunction<float> window { static_cast<size_t> (fftSize),
                                                 juce::dsp::WindowingFunction<float>::hann, true };
    float fftBuffer[2 * fftSize] {};
    float bandLevels[2][numBands] {};
    float peakHoldLeft[numBands] {};
    juce::Image spectrogramImage;
    double orbitPhase = 0.0;
    double lastTickMs = 0.0;

    KorvidAudioProcessor& processor;
    int displayMode = DisplayMode::literal;
    int zoomIndex = 4;     // one bar

    static constexpr int maxZoomIndex = 10;

private:
    // The views, each drawn into the content area.
    void drawEchoTrainView (juce::Graphics&, juce::Rectangle<float> area);
    void drawWaveformView (juce::Graphics&, juce::Rectangle<float> area, float strength);
    void drawSpectrumView (juce::Graphics&, juce::Rectangle<float> area);
    void drawSpectrogramView (juce::Graphics&, juce::Rectangle<float> area);
    void drawVectorscopeView (juce::Graphics&, juce::Rectangle<float> area);
    void drawEchoOrbitView (juce::Graphics&, juce::Rectangle<float> area);

    void drawBackground (juce::Graphics&);
    void paintBackground (juce::Graphics&) const;
    static void drawViewTitle (juce::Graphics&, const juce::String& title, juce::Rectangle<float> area);

    // Texts are placed in whole pixels: each coordinate truncated.
    static juce::Rectangle<int> textBox (float x, float y, float w, float h);
    double topBandFrequency() const;
    static juce::String frequencyLabel (int hz);   // "50", "500", "1k", "10k"

    // The raw value of a drawn parameter, or its fallback when the tree lacks it.
    float drawnValue (DrawnParameter::Index) const;
    bool drawnSwitch (DrawnParameter::Index) const;

    // Looked up once: the timer reads them twenty times a second.
    const std::atomic<float>* drawnParameters[DrawnParameter::count] {};

    juce::Image backgroundCache;
    float backgroundCacheScale = 0.0f;

    // Work buffers of the views and the analysis, so that neither allocates.
    float historyLeft[maxHistoryPoints] {}, historyRight[maxHistoryPoints] {};
    float scopeLeft[fftSize] {}, scopeRight[fftSize] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayDisplay)
};
