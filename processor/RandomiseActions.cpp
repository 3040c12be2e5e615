#include "ActionTransaction.h"
#include "KorvidAudioProcessor.h"
#include "dsp/RandomDraws.h"

namespace
{
    // value = scale x u + offset, in single precision.
    struct DrawnSetting
    {
        const char* paramID;
        float scale, offset;
    };

    // The two delay times are drawn in the normalised domain: their range is skewed, so short
    // times come up more often than long ones.
    constexpr const char* normalisedDelayTimes[] = { "delayL", "delayR" };

    constexpr DrawnSetting delayAndMotionSettings[] = {
        { "feedbackL", 0.82f, 0.0f }, { "feedbackR", 0.82f, 0.0f },
        { "toneL", 1.8f, -0.9f },     { "toneR", 1.8f, -0.9f },
        { "mixL", 0.55f, 0.25f },     { "mixR", 0.55f, 0.25f },
        { "spin", 0.6f, 0.0f },       { "wow", 0.5f, 0.0f },
        { "flutter", 0.35f, 0.0f },   { "drift", 0.5f, 0.0f },
    };

    void drawDelayAndMotion (KorvidAudioProcessor& processor)
    {
        auto& random = processor.actionRandomState;

        for (const auto* id : normalisedDelayTimes)
            processor.setParameterNormalised (id, RandomDraws::unit (random));

        for (const auto& setting : delayAndMotionSettings)
            processor.setParameterValue (setting.paramID, setting.scale * RandomDraws::unit (random) + setting.offset);
    }

    constexpr int randomlyRoutedRows = 6;
}

void KorvidAudioProcessor::randomiseDelay()
{
    const ActionTransaction transaction (parameters, undoManager, "Randomise Korvid");
    drawDelayAndMotion (*this);
}

void KorvidAudioProcessor::randomiseDelayAndModulation()
{
    const ActionTransaction transaction (parameters, undoManager, "Randomise Korvid + modulation");
    drawDelayAndMotion (*this);

    // The two kinds alternate: LFO 1, Wander 1, LFO 2, ...
    for (int i = 0; i < numLfos; ++i)
    {
        drawLfoTiming (i, false);
        drawWanderTiming (i, false);
    }

    for (int seq = 0; seq < numSeqs; ++seq)
        drawSeqSteps (seq);

    for (int row = 0; row < numModRows; ++row)
    {
        const bool routed = row < randomlyRoutedRows;
        setParameterValue (modParamID (row, "Enabled"), routed ? 1.0f : 0.0f);

        if (routed)
        {
            drawModRowRouting (row);
        }
        else
        {
            setParameterValue (modParamID (row, "Source"), 0.0f);
            setParameterValue (modParamID (row, "Destination"), 0.0f);
            setParameterValue (modParamID (row, "Depth"), 0.0f);
        }
    }
}

void KorvidAudioProcessor::initialiseAll()
{
    const ActionTransaction transaction (parameters, undoManager, "Init Korvid");

    // A parameter already at its default still gets its gesture and host notification, so a
    // host that records automation sees the whole reset.
    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            ranged->beginChangeGesture();
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
            ranged->endChangeGesture();
        }
    }

    inputMuted.store (false, std::memory_order_relaxed);
    outputMuted.store (false, std::memory_order_relaxed);

    // The delay memory belongs to the audio thread while a block runs: the next block empties
    // both lines and their pitch-shifter buffers before it reads them.
    requestDelayLinesClear();
}
