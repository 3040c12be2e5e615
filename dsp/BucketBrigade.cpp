#include "BucketBrigade.h"

#include "EngineMath.h"

void BucketBrigade::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    companderAttackCoefficient = EngineMath::onePoleCoefficient (0.004, sampleRate);
    companderReleaseCoefficient = EngineMath::onePoleCoefficient (0.045, sampleRate);
    bbdLevelCoefficient = EngineMath::onePoleCoefficient (0.05, sampleRate);
    bbdLevelMatchCoefficient = EngineMath::onePoleCoefficient (1.5, sampleRate);

    resetLevelMatch();
    bbdWasOn = false;
    engaged = false;
}

void BucketBrigade::resetLevelMatch() noexcept
{
    bbdInputLevel = bbdOutputLevel = 0.0f;
    bbdLevelMatchGain = 1.0f;
    measuredLevelMatch = 1.0f;
}

void BucketBrigade::setBlock (const BbdParameters& parameters, bool switchedOn) noexcept
{
    settings = BbdBlockSettings::compute (parameters, sampleRate);

    // The followers ran in the last block when the switch was on. While the input is negligible
    // the match holds: otherwise a silent stretch would read as a model 14 dB down, and the clean
    // signal would restart that far below unity.
    if (bbdWasOn && bbdInputLevel > negligibleLevel)
        measuredLevelMatch = std::clamp (bbdOutputLevel / std::max (bbdInputLevel, 0.00001f), 0.2f, 1.0f);

    // Each engagement measures the model afresh. A match still returning to unity stays where it
    // stands, so the clean part of the switch ramp never jumps.
    if (switchedOn && ! bbdWasOn)
    {
        bbdOnSamples = 0;
        measuredLevelMatch = 1.0f;
    }

    // A model engaged for 0.3 s or less leaves no level match of its own.
    if (! switchedOn && bbdWasOn && bbdOnSamples > static_cast<std::int64_t> (0.3 * sampleRate))
        bbdLevelMatchGain = measuredLevelMatch;

    bbdWasOn = switchedOn;
    engaged = switchedOn;
}
