#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

#include "dsp/EngineMath.h"

// Everything here runs on the host's preparation thread while no block is processed. Each call
// rebuilds the engine for the rate from the current parameters, so the first block starts from
// silence and with every switched stage already where its switch stands.
void KorvidAudioProcessor::prepareToPlay (double sampleRate, int)
{
    using ParameterReading::isOn;
    const auto raw = [this] (const char* id) { return readRawParameter (parameters, id); };

    currentSampleRate.exchange (sampleRate);
    engineSampleRate = sampleRate;

    delayLines.prepare (sampleRate);
    delayLinesClearRequested.exchange (false);   // the lines are silent already

    prepareDiffuser (diffuserLeft, sampleRate, false);
    prepareDiffuser (diffuserRight, sampleRate, true);
    toneStereo.clear();
    repeatPitch.prepare (sampleRate);

    bbdState[0] = bbdState[1] = {};
    bucketBrigade.prepare (sampleRate);
    panicPending = false;
    panicRequested.exchange (false);
    previousSnapshot = {};

    SwitchStates initial;
    initial.freeze = isOn (mainParams.freeze);
    initial.pingPong = isOn (mainParams.pingPong);
    initial.bucketBrigade = isOn (mainParams.bucketBrigade);
    initial.repeatPitch = std::abs (raw ("repeatPitch")) >= 0.001f;
    switchRamps.prepare (sampleRate, initial);

    MotionDepths motionDepths;
    motionDepths.spin = raw ("spin");
    motionDepths.wow = raw ("wow");
    motionDepths.flutter = raw ("flutter");
    motionDepths.drift = raw ("drift");
    motionDepths.clockInstability = raw ("clockInstability");
    motion.prepare (sampleRate, motionDepths);

    feedbackPath.prepare (sampleRate);
    outputStage.prepare (sampleRate, raw ("fadeIn"),
                         EngineMath::decibelsToGain (ParameterReading::number (mainParams.limiterThreshold)));
    stopPending = false;

    resetDisplayRings();

    // The initial delays use the tempo last received from the host and no modulation; the first
    // block corrects them through the normal delay-time handling.
    const double msLeft = getEffectiveDelayMs (0, raw ("delayL"));
    const double msRight = getEffectiveDelayMs (1, raw ("delayR"));
    displayDelayMs[0].exchange (msLeft);
    displayDelayMs[1].exchange (msRight);
    delayTime.prepare (sampleRate, msLeft * 0.001 * sampleRate, msRight * 0.001 * sampleRate);

    resetModulationSources();

    for (auto& value : sourceValues)
        value.exchange (0.0f);

    for (int c = 0; c < 2; ++c)
    {
        tailKilled[c].exchange (false);
        clearRequested[c].exchange (false);
    }

    inputMuted.exchange (false);
    outputMuted.exchange (false);

    // A restored state stays pending: the first block still crossfades to it.

    hostPlaying = wasPlaying = false;
    predictedPpq = std::numeric_limits<double>::quiet_NaN();
    ppqPositionValid = false;
    noteOnInBlock = false;
}

// Buffers stay allocated until the next prepareToPlay or the processor's destruction.
void KorvidAudioProcessor::releaseResources() {}

// Empties one channel's delay memory, its pitch shifters included, and nothing else: the write
// index, the delay-time state and the filters stay as they are.
void KorvidAudioProcessor::clearDelayChannel (int channel) noexcept
{
    delayLines.clearChannel (channel == 0 ? 0 : 1);
    repeatPitch.clearChannel (channel == 0 ? 0 : 1);
}

void KorvidAudioProcessor::clearDelayLines() noexcept
{
    clearDelayChannel (0);
    clearDelayChannel (1);
}

float KorvidAudioProcessor::onePoleCoefficient (double seconds) const noexcept
{
    return EngineMath::onePoleCoefficient (seconds, engineSampleRate);
}
