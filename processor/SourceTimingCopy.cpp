#include "KorvidAudioProcessor.h"

// A copy between sources of different kinds hands on the timing only. The rhythmic division is
// translated by its length in quarter notes, since the three kinds have different lists.

namespace
{
    constexpr float absent = -1.0f;          // a field the source's kind does not have
    constexpr float absentOffset = -10000.0f;

    // Plain parameter values; a field left at absent is never written to the target.
    struct SourceTiming
    {
        float sync = absent, rate = absent, unipolar = absent, retrigger = absent, playSync = absent;
        float offset = absentOffset;
        double lengthBeats = 0.0;
    };

    template <std::size_t size>
    double lengthOfDivision (const double (&table)[size], float rawDivision)
    {
        return clampedDivision (table, juce::roundToInt (rawDivision));
    }

    // The first entry of equal length in table order: a Wander "1/1" and "1 bar" both last a
    // bar, and "1/1" comes first.
    template <std::size_t size>
    int firstDivisionOfLength (const double (&table)[size], double lengthBeats)
    {
        for (std::size_t i = 0; i < size; ++i)
            if (std::abs (table[i] - lengthBeats) < 1.0e-9)
                return static_cast<int> (i);

        return -1;
    }

    int matchingDivision (KorvidAudioProcessor::SourceKind targetKind, double lengthBeats)
    {
        switch (targetKind)
        {
            case KorvidAudioProcessor::SourceKind::lfo:    return firstDivisionOfLength (lfoDivisionBeats, lengthBeats);
            case KorvidAudioProcessor::SourceKind::wander: return firstDivisionOfLength (wanderPeriodBeats, lengthBeats);
            case KorvidAudioProcessor::SourceKind::seq:    break;
        }

        return firstDivisionOfLength (seqRateBeats, lengthBeats);
    }

    template <typename Read>
    SourceTiming readTiming (KorvidAudioProcessor::SourceKind kind, Read&& read)
    {
        SourceTiming timing;
        const float division = read ("Division");
        timing.retrigger = read ("Retrigger");

        switch (kind)
        {
            case KorvidAudioProcessor::SourceKind::lfo:
                timing.lengthBeats = lengthOfDivision (lfoDivisionBeats, division);
                timing.playSync = read ("PlaySync");
                break;

            case KorvidAudioProcessor::SourceKind::wander:
                timing.lengthBeats = lengthOfDivision (wanderPeriodBeats, division);
                break;

            case KorvidAudioProcessor::SourceKind::seq:
                // A sequencer always runs on the beat and has no free rate and no offset.
                timing.sync = 1.0f;
                timing.lengthBeats = lengthOfDivision (seqRateBeats, division);
                timing.unipolar = read ("Bipolar") > 0.5f ? 0.0f : 1.0f;
                timing.playSync = read ("PlaySync");
                return timing;
        }

        timing.sync = read ("Sync");
        timing.rate = read ("Rate");
        timing.unipolar = read ("Unipolar");
        timing.offset = read ("Offset");
        return timing;
    }
}

void KorvidAudioProcessor::copySourceTiming (int fromSource, int toSource)
{
    const auto read = [this, fromSource] (const char* suffix)
    {
        return readRawParameter (parameters, sourceParamID (fromSource, suffix));
    };
    const auto write = [this, toSource] (const char* suffix, float value)
    {
        setParameterValue (sourceParamID (toSource, suffix), value);
    };

    const auto timing = readTiming (sourceKindOf (fromSource), read);
    const auto targetKind = sourceKindOf (toSource);
    const int division = matchingDivision (targetKind, timing.lengthBeats);

    if (targetKind == SourceKind::seq)
    {
        // A free-running source has no rhythm to hand on, so the step rate stays.
        if (timing.sync >= 0.5f && division >= 0)
            write ("Division", (float) division);
        if (timing.unipolar >= 0.0f)
            write ("Bipolar", timing.unipolar >= 0.5f ? 0.0f : 1.0f);
        if (timing.retrigger >= 0.0f)
            write ("Retrigger", timing.retrigger);
        if (timing.playSync >= 0.0f)
            write ("PlaySync", timing.playSync);
        return;
    }

    // The rate is in Hz; writing it snaps and limits it into the target's own range.
    if (timing.sync >= 0.0f)
        write ("Sync", timing.sync);
    if (timing.rate >= 0.0f)
        write ("Rate", timing.rate);
    if (division >= 0)
        write ("Division", (float) division);
    if (timing.unipolar >= 0.0f)
        write ("Unipolar", timing.unipolar);
    if (timing.retrigger >= 0.0f)
        write ("Retrigger", timing.retrigger);
    if (targetKind == SourceKind::lfo && timing.playSync >= 0.0f)
        write ("PlaySync", timing.playSync);
    if (timing.offset > -9999.0f)
        write ("Offset", timing.offset);
}
