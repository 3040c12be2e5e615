#include "processor/KorvidAudioProcessor.h"

// The sample loop run stage by stage over a run of samples: every stage does the same arithmetic
// on the same values as in the sample loop, only each over the whole run before the next stage.
// Three things make that exact, and the run goes sample by sample where one of them fails:
// - no switch ramp moves, so every sample of the run sees the same ramps (the caller checks it);
//   the block's values are the same for every sample, or interpolated per sample beforehand
//   exactly as the sample loop interpolates them;
// - every read of the run lies before the run's first write, so no read misses a sample that the
//   sample loop would have written first;
// - the shared generator's draws keep their order: motion and the bucket-brigade model both
//   draw from it in every sample, so the read pass makes the model's draws of each sample right
//   after that sample's motion draws, and the model takes them from there.
// Values that one stage leaves for a later one (the tail fades, the gate's onset counts and
// gains) are kept per sample in the buffers, as the sample loop would have seen them. One case
// is left out, as it never arises from finite input: a stage state that turns non-finite resets
// itself, and in a run that reset comes before the later stages of the run's earlier samples
// (the model's clock, reset with it, then no longer takes the draws made for it in order).

// Each pass works on local copies of the block's values and ramps: the buffers it writes could
// otherwise alias them, and every sample would load them again. Each pass stays a function of its
// own ([[gnu::noinline]]): inlined into one another, they would crowd out the inlining of the
// stages inside them.

namespace
{
    // The five motion depths at their largest move a read by at most 21 ms.
    constexpr double largestMotionSeconds = 0.004 + 0.006 + 0.0015 + 0.008 + 0.0015;

    // One placement's tone filters over a run, where `placement` gives the snapshot's weight of
    // that placement (0: not placed there) and `tiltFor` the filters' settings. While the
    // block's values hold, the settings are derived once for the run; while they move, each
    // sample's shape was derived once for both placements.
    //
    // `beside` (sample index) runs the sample's next stage in the same loop, after the filters:
    // the filters' states form a long chain of arithmetic from one sample to the next, which a
    // loop of its own would wait on sample after sample; in one loop with a stage that has
    // chains of its own, the processor works on both at once.
    template <typename Snapshots, typename Beside>
    void filterRun (ToneFilterBank& bank, const Snapshots& snap, float DelayBlockSnapshot::* placement,
                    ToneTilt (*tiltFor) (const DelayBlockSnapshot&, const ToneShape&), float signal[][2],
                    int numSamples, Beside&& beside) noexcept
    {
        if constexpr (Snapshots::perSample)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                if (snap[i].*placement > 0.0f)
                    tiltFor (snap[i], snap.toneShapes[i]).apply (bank, signal[i]);

                beside (i);
            }
        }
        else if (snap[0].*placement > 0.0f)
        {
            const ToneShape shape (snap[0].toneLeft, snap[0].toneRight);
            const auto tilt = tiltFor (snap[0], shape);

            for (int i = 0; i < numSamples; ++i)
            {
                tilt.apply (bank, signal[i]);
                beside (i);
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
                beside (i);
        }
    }
}

bool KorvidAudioProcessor::stagePassesAreExact (int numSamples) const noexcept
{
    const double shortestRead = delayTime.shortestDelayAhead (numSamples) - largestMotionSeconds * engineSampleRate;
    return shortestRead >= numSamples + 1.0;
}

void KorvidAudioProcessor::runStagePasses (const DelayBlockSnapshot& s, const SwitchRampValues& ramps, float* left,
                                           float* right, int numSamples) noexcept
{
    runStagePasses (SameSnapshot { s }, ramps, left, right, numSamples);
}

void KorvidAudioProcessor::runStagePasses (const DelayBlockSnapshot& previous, const DelayBlockSnapshot& current,
                                           float step, int firstSample, const SwitchRampValues& ramps, float* left,
                                           float* right, int numSamples) noexcept
{
    auto& b = stagePass;
    float weight[StagePassBuffers::length];

    for (int i = 0; i < numSamples; ++i)
        weight[i] = static_cast<float> (firstSample + i + 1) * step;

    DelayBlockSnapshot::interpolateRun (previous, current, weight, b.snapshots, numSamples);

    for (int i = 0; i < numSamples; ++i)
        b.toneShapes[i] = ToneShape (b.snapshots[i].toneLeft, b.snapshots[i].toneRight);

    runStagePasses (SnapshotPerSample { b.snapshots, b.toneShapes }, ramps, left, right, numSamples);
}

template <typename Snapshots>
void KorvidAudioProcessor::runStagePasses (const Snapshots& snapshots, const SwitchRampValues& ramps, float* left,
                                           float* right, int numSamples) noexcept
{
    readInStagePass (snapshots, ramps, left, right, numSamples);
    shapeInStagePass (snapshots, ramps, numSamples);
    feedBackInStagePass (snapshots, ramps, numSamples);
    writeInStagePass (ramps, numSamples);
    outputInStagePass (snapshots, ramps, left, right, numSamples);
}

// Tail fades, input, motion and the reads; the write index stays where the run starts, so each
// read looks `i` samples ahead of it.
template <typename Snapshots>
[[gnu::noinline]]
void KorvidAudioProcessor::readInStagePass (const Snapshots& snapshots, const SwitchRampValues& rampValues,
                                            const float* left, const float* right, int numSamples) noexcept
{
    const auto snap = snapshots;
    const auto ramps = rampValues;
    auto& b = stagePass;
    const bool fadesMove = ! outputStage.tailFadesAreAtRest();

    const bool motionAtRest = motion.isAtRest (ramps.bucketBrigade);
    RandomDraws::InlineRandom random (dspRandomState);
    double motionOffset[StagePassBuffers::length][2] {};

    static_assert (StagePassBuffers::length <= Motion::maxSamplesAhead);
    float motionSines[StagePassBuffers::length][Motion::sineCount];

    if (! motionAtRest)
        motion.computeSinesAhead (motionSines, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        if (fadesMove)
            outputStage.stepTailFades();

        b.tailFade[i][0] = outputStage.tailFade[0];
        b.tailFade[i][1] = outputStage.tailFade[1];
        OutputStage::readInput (snap[i].inputGain, left[i], right[i], b.input[i]);
    }

    // Motion and the model's draws, worked on local copies that the loop's stores cannot alias,
    // so that their states stay in registers.
    const bool modelDraws = ramps.bucketBrigade > 0.0f;
    int holdCounters[2] { bbdState[0].holdCounter, bbdState[1].holdCounter };
    int drawn = 0;
    auto moving = motion;

    for (int i = 0; i < numSamples; ++i)
    {
        if (! motionAtRest)
            moving.next (ramps.bucketBrigade, random, motionOffset[i], Motion::SinesAhead { motionSines[i] });

        if (modelDraws)
            bucketBrigade.drawNoiseAhead (holdCounters, random, b.bucketBrigadeNoise, drawn);

        moving.advancePhases();
    }

    motion = moving;
    b.bucketBrigadeNoiseCount = drawn;

    // Each channel's reads move only its own delay-time state. A tap that stays put needs
    // none of the time-change mode's steps.
    for (int c = 0; c < 2; ++c)
    {
        const double tap = motionAtRest ? delayTime.fixedTap (c, delayLines) : -1.0;

        if (tap >= 0.0)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                b.effectiveDelay[i][c] = tap;
                b.echo[i][c] = delayLines.readClamped (c, tap, i) * b.tailFade[i][c];
            }

            continue;
        }

        for (int i = 0; i < numSamples; ++i)
            b.echo[i][c] = delayTime.readChannel (c, delayLines, motionOffset[i][c], b.effectiveDelay[i][c], i)
                         * b.tailFade[i][c];
    }

    random.storeIn (dspRandomState);
}

// Smear, spread, diffusion and the bucket-brigade model, which splits off the feedback path.
template <typename Snapshots>
[[gnu::noinline]]
void KorvidAudioProcessor::shapeInStagePass (const Snapshots& snapshots, const SwitchRampValues& rampValues,
                                             int numSamples) noexcept
{
    const auto snap = snapshots;
    const auto ramps = rampValues;
    auto& b = stagePass;

    for (int i = 0; i < numSamples; ++i)
    {
        toneStereo.smear (snap[i], b.echo[i]);
        ToneStereoStages::spread (snap[i].stereoWidth, b.echo[i]);
        b.loopSignal[i][0] = b.echo[i][0];
        b.loopSignal[i][1] = b.echo[i][1];
    }

    // Interpolated values that are the same at both ends of the run are the same throughout it.
    DiffuserChain* chains[2] { &diffuserLeft, &diffuserRight };
    const auto& first = snap[0];
    const auto& last = snap[numSamples - 1];
    const bool diffusionHolds = first.diffusionCoefficient == last.diffusionCoefficient
                             && first.diffusionAmount == last.diffusionAmount;

    for (int c = 0; c < 2; ++c)
        if (! (diffusionHolds
               && diffuseRun (*chains[c], &b.echo[0][c], 2, numSamples, first.diffusionCoefficient,
                              first.diffusionAmount)))
            for (int i = 0; i < numSamples; ++i)
                b.echo[i][c] = diffuse (*chains[c], b.echo[i][c], snap[i].diffusionCoefficient,
                                        snap[i].diffusionAmount);

    // The low boost is taken out of the feedback path in the same sample as the model leaves it.
    RandomDraws::DrawsMadeAhead noise { b.bucketBrigadeNoise, b.bucketBrigadeNoiseCount };
    float compander[StagePassBuffers::length];

    for (int i = 0; i < numSamples; ++i)
        compander[i] = snap[i].companderAmount;

    bucketBrigade.processRun (b.echo, b.feedback, compander, numSamples, ramps.bucketBrigade, ramps.freeze < 1.0f,
                              bbdState, noise);
}

// The feedback path up to the line input, which it leaves in `feedback`; under a full freeze the
// gate stands still and the lines take only the loop.
template <typename Snapshots>
[[gnu::noinline]]
void KorvidAudioProcessor::feedBackInStagePass (const Snapshots& snapshots, const SwitchRampValues& rampValues,
                                                int numSamples) noexcept
{
    const auto snap = snapshots;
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
        ToneStereoStages::exchangeChannels (snap[i].crossfeedAmount, ramps.pingPong, b.feedback[i]);

    // The gate follows the input alone, so it runs beside the tone filters; repeat pitch counts
    // its repeats from the onset count as it stood before the sample's gate step.
    const bool gatesSteady = path.gateGainsAreSteady();

    const auto gateStep = [&] (int i)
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
    };

    filterRun (toneStereo.toneFeedbackState, snap, &DelayBlockSnapshot::toneAtFeedback, ToneStereoStages::feedbackTilt,
               b.feedback, numSamples, gateStep);

    repeatPitch.processRun (b.feedback, ramps.repeatPitch, ramps.octaveVoice, b.onsetBefore, b.effectiveDelay,
                            numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        float line[2];
        path.sum (b.feedback[i], b.input[i], snap[i], ramps, bbdState, b.gate[i], line);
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

template <typename Snapshots>
[[gnu::noinline]]
void KorvidAudioProcessor::outputInStagePass (const Snapshots& snapshots, const SwitchRampValues& rampValues,
                                              float* left, float* right, int numSamples) noexcept
{
    const auto snap = snapshots;
    const auto ramps = rampValues;
    auto& b = stagePass;

    filterRun (toneStereo.toneOutputState, snap, &DelayBlockSnapshot::toneAtOutput, ToneStereoStages::outputTilt, b.echo,
               numSamples, [] (int) {});   // the output stage waits on the filters' output

    if (! Snapshots::perSample && outputStage.tailFadesAreAtRest() && outputStage.wetGainIsSteady (snap[0], ramps.freeze))
    {
        const bool thresholdSteady = outputStage.limiterThresholdIsSteady (snap[0].limiterThresholdGain);

        for (int i = 0; i < numSamples; ++i)
        {
            float out[2];
            outputStage.processSteady (snap[i], b.echo[i], b.gate[i], b.input[i], thresholdSteady, out);
            left[i] = out[0];
            right[i] = out[1];
        }

        publishOutputRun (left, right, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        float out[2];
        outputStage.process (snap[i], b.echo[i], b.gate[i], b.input[i], ramps.freeze, b.effectiveDelay[i], feedbackPath,
                             b.tailFade[i], b.onsetAfter[i], out);
        left[i] = out[0];
        right[i] = out[1];
    }

    publishOutputRun (left, right, numSamples);
}
