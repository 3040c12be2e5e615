#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

#include "dsp/EngineMath.h"

// The whole engine on the audio thread: one call per step of the block, then one call per stage
// of every sample. No allocation, no lock, no system call; every parameter-derived value is
// computed once per block and the loop only interpolates, ramps and filters.
void KorvidAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() < 2 || ! delayLines.isPrepared() || numSamples <= 0)
        return;

    // INIT asked for silent lines: done here, between blocks, so it never overlaps one.
    if (delayLinesClearRequested.exchange (false))
        clearDelayLines();

    scanMidi (midi);
    readPlayHead (numSamples);
    updateModulationSources (numSamples, buffer);

    EngineBlock block;
    readBlockSwitches (block);
    evaluateModulation (block);

    handleTransportStop();
    handlePanic (block);
    handleClearRequests();

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    block.inputMuted = inputMuted.load();
    block.outputMuted = outputMuted.load();

    updateDelayTimes (block);
    outputStage.setBypassTargets (block.bypassLeft, block.bypassRight);

    const auto current = buildSnapshot (block);

    if (! previousSnapshot.valid)
        previousSnapshot = current;

    const auto previous = previousSnapshot;
    previousSnapshot = current;
    toneStereo.setSmearRuns (previous.smearAmount > 0.0f || current.smearAmount > 0.0f);

    setBlockTargets (block);
    setBucketBrigadeAndMotionBlock (block);

    // With no switch moving, the block can mostly run stage by stage.
    const bool interpolate = ! previous.sameValuesAs (current);

    if (switchRamps.areAtRest() && stagePassesEnabled.load (std::memory_order_relaxed))
    {
        processInStagePasses (previous, current, interpolate, left, right, numSamples);
        return;
    }

    processSampleBySample (previous, current, interpolate, 1.0f / static_cast<float> (numSamples), left, right, 0,
                           numSamples);
}

// Samples `from` to `to` of the block one after another through every stage. Most blocks change
// nothing: then every sample uses this block's values as they are; otherwise each sample
// interpolates them, `step` (one over the block's length) apart, so that the last sample of the
// block uses this block's values exactly.
void KorvidAudioProcessor::processSampleBySample (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current,
                                                  bool interpolate, float step, float* left, float* right, int from,
                                                  int to) noexcept
{
    RandomDraws::InlineRandom random (dspRandomState);

    if (interpolate)
    {
        for (int i = from; i < to; ++i)
            processSample (DelayBlockSnapshot::interpolate (previous, current, static_cast<float> (i + 1) * step),
                           random, left[i], right[i]);
    }
    else
    {
        for (int i = from; i < to; ++i)
            processSample (current, random, left[i], right[i]);
    }

    random.storeIn (dspRandomState);
}

// Runs of samples go stage by stage where that gives exactly what the sample loop gives; the
// others, sample by sample. Interpolated values follow the block's samples across the runs.
void KorvidAudioProcessor::processInStagePasses (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current,
                                                 bool interpolate, float* left, float* right, int numSamples) noexcept
{
    const auto ramps = switchRamps.restingValues();
    const float step = 1.0f / static_cast<float> (numSamples);

    for (int start = 0; start < numSamples; start += StagePassBuffers::length)
    {
        const int n = std::min (StagePassBuffers::length, numSamples - start);

        if (stagePassesAreExact (n))
        {
            if (interpolate)
                runStagePasses (previous, current, step, start, ramps, left + start, right + start, n);
            else
                runStagePasses (current, ramps, left + start, right + start, n);

            continue;
        }

        processSampleBySample (previous, current, interpolate, step, left, right, start, start + n);
    }
}

//==================================================================================================
// One sample, stage by stage, with the block's values interpolated for this sample. Inlined
// into the block's loop, which saves the cost of a call per sample.
forcedinline void KorvidAudioProcessor::processSample (const DelayBlockSnapshot& s, RandomDraws::InlineRandom& random,
                                                       float& left, float& right) noexcept
{
    const auto ramps = switchRamps.next();
    outputStage.stepTailFades();

    float in[2];
    OutputStage::readInput (s.inputGain, left, right, in);

    double motionOffset[2];
    motion.next (ramps.bucketBrigade, random, motionOffset);

    float echo[2];
    double effectiveDelay[2];

    for (int c = 0; c < 2; ++c)
        echo[c] = delayTime.readChannel (c, delayLines, motionOffset[c], effectiveDelay[c]) * outputStage.tailFade[c];

    toneStereo.smear (s, echo);
    ToneStereoStages::spread (s.stereoWidth, echo);
    const float loopSignal[2] { echo[0], echo[1] };   // what freeze loops
    echo[0] = diffuse (diffuserLeft, echo[0], s.diffusionCoefficient, s.diffusionAmount);
    echo[1] = diffuse (diffuserRight, echo[1], s.diffusionCoefficient, s.diffusionAmount);

    // The bucket-brigade model splits the echo into an output path (echo) and a feedback path.
    float feedbackSignal[2];
    bucketBrigade.process (echo, feedbackSignal, ramps.bucketBrigade, s.companderAmount, bbdState, random);
    float line[2] { 0.0f, 0.0f };

    if (ramps.freeze < 1.0f)
    {
        BucketBrigade::removeLowBoost (feedbackSignal, bbdState, ramps.bucketBrigade);
        ToneStereoStages::exchangeChannels (s.crossfeedAmount, ramps.pingPong, feedbackSignal);
        toneStereo.filterFeedback (s, feedbackSignal);
        repeatPitch.process (feedbackSignal, ramps.repeatPitch, ramps.octaveVoice, feedbackPath.onsetSampleCount,
                             effectiveDelay);
        feedbackPath.process (feedbackSignal, in, effectiveDelay, s, ramps, bbdState, line);
    }

    float gate[2];
    feedbackPath.blendFreeze (line, loopSignal, ramps.freeze, gate);
    FeedbackPath::writeLines (delayLines, line, outputStage.tailFade);

    toneStereo.filterOutput (s, echo);
    float out[2];
    outputStage.process (s, echo, gate, in, ramps.freeze, effectiveDelay, feedbackPath, outputStage.tailFade,
                         feedbackPath.onsetSampleCount, out);
    left = out[0];
    right = out[1];

    publishOutputSample (out[0], out[1]);
    delayLines.advance();
    motion.advancePhases();
}

//==================================================================================================
// The MIDI is read once per block, not sample-accurately; the last value of a block wins. Data
// bytes are read only when the message carries them, and masked to seven bits.
void KorvidAudioProcessor::scanMidi (const juce::MidiBuffer& midi) noexcept
{
    noteOnInBlock = false;

    for (const auto event : midi)
    {
        if (event.numBytes < 2)
            continue;

        const int status = event.data[0] & 0xF0;
        const int data1 = event.data[1] & 0x7F;
        const bool hasData2 = event.numBytes >= 3;
        const int data2 = hasData2 ? (event.data[2] & 0x7F) : 0;

        if (status == 0xB0 && hasData2 && data1 == 1)
        {
            modWheelValue = static_cast<float> (data2) / 127.0f;
        }
        else if (status == 0x90 && hasData2 && data2 > 0)
        {
            velocityValue = static_cast<float> (data2) * 0.007874016f;
            noteOnInBlock = true;
        }
        else if (status == 0xD0)
        {
            aftertouchValue = static_cast<float> (data1) / 127.0f;
        }
        else if (status == 0xA0 && hasData2)
        {
            aftertouchValue = static_cast<float> (data2) / 127.0f;
        }
    }
}

// Tempo and transport of the block. A tempo or position that is not a number counts as not
// supplied.
void KorvidAudioProcessor::readPlayHead (int numSamples) noexcept
{
    transportRestarted = false;
    ppqPositionValid = false;
    playHeadValid = false;
    wasPlaying = hostPlaying;

    // The standalone program has no transport: its play head never reports playing, which would
    // read as a stopped transport for good. It counts as always playing: no stop, no restart.
    if (wrapperType == wrapperType_Standalone)
    {
        hostPlaying = wasPlaying = true;
        predictedPpq = std::numeric_limits<double>::quiet_NaN();
        return;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* head = getPlayHead())
        position = head->getPosition();

    if (! position.hasValue())
    {
        predictedPpq = std::numeric_limits<double>::quiet_NaN();
        return;
    }

    playHeadValid = true;

    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm))
    {
        blockBpm = juce::jlimit (20.0, 400.0, *bpm);
        hostBpm.exchange (blockBpm);
    }

    hostPlaying = position->getIsPlaying();

    if (hostPlaying && ! wasPlaying)
        transportRestarted = true;

    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        ppqPosition = *ppq;
        ppqPositionValid = true;

        if (hostPlaying)
        {
            // A position away from where the last block predicted it is a jump (a loop back).
            if (std::isfinite (predictedPpq) && std::abs (ppqPosition - predictedPpq) > 0.125)
                transportRestarted = true;

            predictedPpq = ppqPosition + (numSamples / engineSampleRate) * (blockBpm / 60.0);
            return;
        }
    }

    predictedPpq = std::numeric_limits<double>::quiet_NaN();
}

void KorvidAudioProcessor::readBlockSwitches (EngineBlock& block) const noexcept
{
    using namespace ParameterReading;
    const auto& m = mainParams;

    block.bucketBrigade = isOn (m.bucketBrigade);
    block.freeze = isOn (m.freeze);
    block.pingPong = isOn (m.pingPong);
    block.gateEnabled = isOn (m.gateEnabled);
    block.bypassLeft = isOn (m.bypassL);
    block.bypassRight = isOn (m.bypassR);
    block.bbdStages = index (m.bbdStages);
    block.gateMode = index (m.gateMode);
    block.toneMode = index (m.toneMode);
    block.timeChangeMode = index (m.timeChangeMode);
}

// Every destination's value for the block, and the delay times in effect.
void KorvidAudioProcessor::evaluateModulation (EngineBlock& block) noexcept
{
    readDestinationValues (block.normalised);
    applyModulationMatrix (block.normalised);

    for (int d = 0; d < Destination::count; ++d)
        block.modulated[d] = getModulatedValue (d, block.normalised);

    const bool synced = ParameterReading::index (mainParams.timingMode) != 0;

    for (int c = 0; c < 2; ++c)
    {
        const auto d = c == 0 ? Destination::delayL : Destination::delayR;
        block.delayMs[c] = synced ? syncDelayMsFromNormalised (block.normalised[d]) : block.modulated[d];
        displayDelayMs[c].store (block.delayMs[c], std::memory_order_relaxed);
    }
}

// A stop latches; the lines are emptied in the first block that starts with both tail fades
// closed, so echoes in flight never return when playback resumes.
void KorvidAudioProcessor::handleTransportStop() noexcept
{
    if (playHeadValid && ! hostPlaying && wasPlaying)
        stopPending = true;

    if (transportRestarted)
    {
        tailKilled[0].store (false);
        tailKilled[1].store (false);
    }

    if (stopPending && outputStage.tailFadesAreClosed())
    {
        clearDelayLines();
        stopPending = false;
    }
}

// A panic latches, fades both channels out, then clears every delay and filter state; every
// smoother and envelope starts again from rest too, so nothing a broken signal left behind
// survives it.
void KorvidAudioProcessor::handlePanic (const EngineBlock& block) noexcept
{
    if (panicRequested.exchange (false))
        panicPending = true;

    if (! (panicPending && outputStage.tailFadesAreClosed()))
        return;

    clearDelayLines();
    clearDiffuser (diffuserLeft);
    clearDiffuser (diffuserRight);
    toneStereo.clear();
    repeatPitch.resetFilters();
    bbdState[0] = bbdState[1] = {};
    bucketBrigade.resetLevelMatch();
    motion.resetClockNoise();
    outputStage.resetEnvelopes (block[Destination::fadeIn],
                                EngineMath::decibelsToGain (ParameterReading::number (mainParams.limiterThreshold)));
    delayTime.settleOnTargets();
    panicPending = false;
}

// A channel's clear request waits until that channel's tail fade has closed.
void KorvidAudioProcessor::handleClearRequests() noexcept
{
    for (int c = 0; c < 2; ++c)
        if (outputStage.tailFade[c] <= 0.0f && clearRequested[c].exchange (false))
            clearDelayChannel (c);
}

DelayBlockSnapshot KorvidAudioProcessor::buildSnapshot (const EngineBlock& block) const noexcept
{
    using namespace ParameterReading;
    using EngineMath::decibelsToGain;
    const auto& m = mainParams;

    DelayBlockSnapshot s;
    s.valid = true;
    s.inputGain = block.inputMuted ? 0.0f : decibelsToGain (number (m.inputLevel));
    s.outputGain = block.outputMuted ? 0.0f : decibelsToGain (number (m.outputLevel));
    s.mixLeft = block[Destination::mixL];
    s.mixRight = block[Destination::mixR];

    // The falloff curve: -1 squares the feedback (echoes die faster), +1 takes its square root.
    const float exponent = std::pow (2.0f, -juce::jlimit (-1.0f, 1.0f, block[Destination::falloffCurve]));
    s.feedbackLeft = std::pow (juce::jlimit (0.0f, 0.995f, block[Destination::feedbackL]), exponent);
    s.feedbackRight = std::pow (juce::jlimit (0.0f, 0.995f, block[Destination::feedbackR]), exponent);

    s.crossfeedAmount = block[Destination::crossfeed];
    s.stereoWidth = juce::jlimit (0.0f, 2.0f, 1.0f + block[Destination::stereoSpread]);
    s.smearAmount = block[Destination::smear] > 0.001f ? block[Destination::smear] : 0.0f;
    s.smearCoefficient = smearCoefficient (block[Destination::smear], engineSampleRate);
    s.limiterThresholdGain = decibelsToGain (number (m.limiterThreshold));
    s.toneAtFeedback = (block.toneMode == 0 || block.toneMode == 2) ? 1.0f : 0.0f;
    s.toneAtOutput = (block.toneMode == 1 || block.toneMode == 2) ? 1.0f : 0.0f;
    s.diffusionAmount = juce::jlimit (0.0f, 1.0f, number (m.diffusion));
    s.diffusionCoefficient = 0.45f + 0.25f * s.diffusionAmount;

    const float bbdLimiterDb = std::min (m.bbdLimiter != nullptr ? number (m.bbdLimiter) : -6.0f, -0.3f);
    s.bbdLimiterGain = decibelsToGain (bbdLimiterDb);
    s.companderAmount = juce::jlimit (0.0f, 1.0f, number (m.bbdCompander));
    s.toneLeft = computeToneCoefficients (block[Destination::toneL], block[Destination::resonance], engineSampleRate);
    s.toneRight = computeToneCoefficients (block[Destination::toneR], block[Destination::resonance], engineSampleRate);
    return s;
}

// The targets of the switch ramps, the repeat gate, the output stage and the tail fades.
void KorvidAudioProcessor::setBlockTargets (const EngineBlock& block) noexcept
{
    using ParameterReading::number;
    const auto& m = mainParams;

    SwitchStates on;
    on.freeze = block.freeze;
    on.pingPong = block.pingPong;
    on.bucketBrigade = block.bucketBrigade;
    on.repeatPitch = std::abs (block[Destination::repeatPitch]) >= 0.001f;
    on.octaveVoice = block.bucketBrigade && on.repeatPitch;
    switchRamps.setTargets (on, ! (playHeadValid && ! hostPlaying));
    repeatPitch.setBlock (block[Destination::repeatPitch], block[Destination::pitchWindow],
                          block[Destination::pitchWindowMs], ParameterReading::index (m.pitchWindowMode),
                          block.bucketBrigade);

    feedbackPath.setGate (block.gateEnabled, block.gateMode, number (m.gateRepeats), number (m.gateTime),
                          number (m.gateHold), number (m.gateRelease));

    OutputBlockSettings settings;
    const bool fadingBoth = stopPending || panicPending;
    settings.tailFadeTarget[0] = (tailKilled[0].load() || fadingBoth) ? 0.0f : 1.0f;
    settings.tailFadeTarget[1] = (tailKilled[1].load() || fadingBoth) ? 0.0f : 1.0f;
    settings.duck = block[Destination::duck];
    settings.fadeInMs = block[Destination::fadeIn];
    settings.fadeOutSamples = static_cast<float> (std::max (block[Destination::fadeOut] * 0.001 * engineSampleRate, 1.0));
    settings.fadeOutActive = block.gateEnabled && block[Destination::fadeOut] > 0.0f;
    outputStage.setBlock (settings);
}
