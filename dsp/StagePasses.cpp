#include "processor/KorvidAudioProcessor.h"

// The sample loop run stage by stage over a run of samples: every stage does the same arithmetic
// on the same values as in the sample loop, only each over the whole run before the next stage.
// Three things make that exact, and the run goes sample by sample where one of them fails:
// - no switch ramp moves and the block's values do not change, so every sample of the run sees
//   the same ramps and snapshot (the caller checks both);
// - every read of the run lies before the run's first write, so no read misses a sample that the
//   sample loop would have written first;
// - motion and the bucket-brigade model do not both draw from the shared generator, so its draws
//   keep their order.
// Values that one stage leaves for a later one (the tail fades, the gate's onset counts and
// gains) are kept per sample in the buffers, as the sample loop would have seen them.

namespace
{
    // The five motion depths at their largest move a read by at most 21 ms.
    constexpr double largestMotionSeconds = 0.004 + 0.006 + 0.0015 + 0.008 + 0.0015;
}

bool KorvidAudioProcessor::stagePassesAreExact (const SwitchRampValues& ramps, bool motionMayDraw,
                                                int numSamples) const noexcept
{
    if (ramps.bucketBrigade > 0.0f && motionMayDraw)
        return false;

    const double shortestRead = delayTime.shortestDelayAhead (numSamples) - largestMotionSeconds * engineSampleRate;
    return shortestRead >= numSamples + 1.0;
}

void KorvidAudioProcessor::runStagePasses (const DelayBlockSnapshot& s, const SwitchRampValues& ramps, float* left,
                                           float* right, int numSamples) noexcept
{
    readInStagePass (s, ramps, left, right, numSamples);
    shapeInStagePass (s, ramps, numSamples);
    feedBackInStagePass (s, ramps, numSamples);
    writeInStagePass (ramps, numSamples);
    outputInStagePass (s, ramps, left, right, numSamples);
}

// Tail fades, input, motion and the reads; the write index stays where the run starts, so each
// read looks `i` samples ahead of it.
void KorvidAudioProcessor::readInStagePass (const DelayBlockSnapshot& snapshot, const SwitchRampValues& rampValues,
                                            const float* left, const float* right, int numSamples) noexcept
{
    // Local copies: the buffers this pass writes could otherwise alias them, and every sample
    // would load them again.
    const auto s = snapshot;
    const auto ramps = rampValues;
    auto& b = stagePass;
    const bool fadesMove = ! outputStage.tailFadesAreAtRest();

    for (int i = 0; i < numSamples; ++i)
    {
        if (fadesMove)
            outputStage.stepTailFades();

        b.tailFade[i][0] = outputStage.tailFade[0];
        b.tailFade[i][1] = outputStage.tailFade[1];
        OutputStage::readInput (s.inputGain, left[i], right[i], b.input[i]);

        double motionOffset[2];
        motion.next (ramps.bucketBrigade, dspRandomState, motionOffset);
        motion.advancePhases();

        for (int c = 0; c < 2; ++c)
            b.echo[i][c] = delayTime.readChannel (c, delayLines, motionOffset[c], b.effectiveDelay[i][c], i)
                         * b.tailFade[i][c];
    }
}

// Smear, spread, diffusion and the bucket-brigade model, which splits off the feedback path.
void KorvidAudioProcessor::shapeInStagePass (const DelayBlockSnapshot& snapshot, const SwitchRampValues& rampValues,
                                             int numSamples) noexcept
{
    // Local copies: the buffers this pass writes could otherwise alias them, and every sample
    // would load them again.
    const auto s = snapshot;
    const auto ramps = rampValues;
    auto& b = stagePass;

    for (int i = 0; i < numSamples; ++i)
    {
        toneStereo.smear (s, b.echo[i]);
        ToneStereoStages::spread (s.stereoWidth, b.echo[i]);
        b.loopSignal[i][0] = b.echo[i][0];
        b.loopSignal[i][1] = b.echo[i][1];
    }

    DiffuserChain* chains[2] { &diffuserLeft, &diffuserRight };

    for (int c = 0; c < 2; ++c)
        if (! diffuseRun (*chains[c], &b.echo[0][c], 2, numSamples, s.diffusionCoefficient, s.diffusionAmount))
            for (int i = 0; i < numSamples; ++i)
                b.echo[i][c] = diffuse (*chains[c], b.echo[i][c], s.diffusionCoefficient, s.diffusionAmount);

    // The low boost is taken out of the feedback path in the same sample as the model leaves it.
    for (int i = 0; i < numSamples; ++i)
    {
        bucketBrigade.process (b.echo[i], b.feedback[i], ramps.bucketBrigade, s.companderAmount, bbdState,
                               dspRandomState);

        if (ramps.freeze < 1.0f)
            BucketBrigade::removeLowBoost (b.feedback[i], bbdState, ramps.bucketBrigade);
    }
}

// The feedback path up to the line input, which it leaves in `feedback`; under a full freeze the
// gate stands still and the lines take only the loop.
void KorvidAudioProcessor::feedBackInStagePass (const DelayBlockSnapshot& snapshot, const SwitchRampValues& rampValues,
                                                int numSamples) noexcept
{
    // Local copies: the buffers this pass writes could otherwise alias them, and every sample
    // would load them again.
    const auto s = snapshot;
    const auto ramps = rampValues;
    auto& b = stagePass;
    auto& path = feedbackPath;

    if (ramps.freeze >= 1.0f)
    {
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < 2; ++c)
            {
                b.feedback[i][c] = 0.0f;
                b.gate[i][c] = path.gateGain[c];
                b.onsetBefore[i][c] = b.onsetAfter[i][c] = path.onsetSampleCount[c];
            }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        ToneStereoStages::exchangeChannels (s.crossfeedAmount, ramps.pingPong, b.feedback[i]);
        toneStereo.filterFeedback (s, b.feedback[i]);
    }

    // The gate follows the input alone; repeat pitch counts its repeats from the onset count as
    // it stood before the sample's gate step.
    const bool gatesSteady = path.gateGainsAreSteady();

    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            b.onsetBefore[i][c] = path.onsetSampleCount[c];

            if (gatesSteady)
                path.detectOnset (c, b.input[i][c]);
            else
                path.updateGate (c, b.effectiveDelay[i][c], b.input[i][c]);

            b.gate[i][c] = path.gateGain[c];
            b.onsetAfter[i][c] = path.onsetSampleCount[c];
        }
    }

    for (int i = 0; i < numSamples; ++i)
        repeatPitch.process (b.feedback[i], ramps.repeatPitch, ramps.octaveVoice, b.onsetBefore[i],
                             b.effectiveDelay[i]);

    for (int i = 0; i < numSamples; ++i)
    {
        float line[2];
        path.sum (b.feedback[i], b.input[i], s, ramps, bbdState, b.gate[i], line);
        b.feedback[i][0] = line[0];
        b.feedback[i][1] = line[1];
    }
}

// The freeze blend and the writes; the write index moves on with each sample, as in the sample loop.
void KorvidAudioProcessor::writeInStagePass (const SwitchRampValues& rampValues, int numSamples) noexcept
{
    const auto ramps = rampValues;
    auto& b = stagePass;

    for (int i = 0; i < numSamples; ++i)
    {
        const float gates[2] { b.gate[i][0], b.gate[i][1] };
        FeedbackPath::blendFreeze (b.feedback[i], b.loopSignal[i], ramps.freeze, gates, b.gate[i]);
        FeedbackPath::writeLines (delayLines, b.feedback[i], b.tailFade[i]);
        delayLines.advance();
    }
}

void KorvidAudioProcessor::outputInStagePass (const DelayBlockSnapshot& snapshot, const SwitchRampValues& rampValues, float* left,
                                              float* right, int numSamples) noexcept
{
    // Local copies: the buffers this pass writes could otherwise alias them, and every sample
    // would load them again.
    const auto s = snapshot;
    const auto ramps = rampValues;
    auto& b = stagePass;

    if (outputStage.tailFadesAreAtRest() && outputStage.wetGainIsSteady (s, ramps.freeze))
    {
        for (int i = 0; i < numSamples; ++i)
        {
            toneStereo.filterOutput (s, b.echo[i]);
            float out[2];
            outputStage.processSteady (s, b.echo[i], b.gate[i], b.input[i], out);
            left[i] = out[0];
            right[i] = out[1];
        }

        publishOutputRun (left, right, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        toneStereo.filterOutput (s, b.echo[i]);
        float out[2];
        outputStage.process (s, b.echo[i], b.gate[i], b.input[i], ramps.freeze, b.effectiveDelay[i], feedbackPath,
                             b.tailFade[i], b.onsetAfter[i], out);
        left[i] = out[0];
        right[i] = out[1];
    }

    publishOutputRun (left, right, numSamples);
}
