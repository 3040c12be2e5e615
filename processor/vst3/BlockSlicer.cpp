/*
 * Works out the host's transport context for a point a given number of samples into a block, from
 * the context at the block's start. The sample counters move first, then the times derived from
 * them through the sample rate, and last the bar start, which depends on the new musical position.
 * A field that cannot be carried forward loses its valid flag, so a reader must check the flags
 * before the values.
 */
#include "BlockSlicer.h"

#include <cmath>

namespace KorvidVst3
{
    namespace
    {
        bool has (const ProcessContext& context, Steinberg::uint32 flag) noexcept { return (context.state & flag) != 0; }

        void clear (ProcessContext& context, Steinberg::uint32 flags) noexcept { context.state &= ~flags; }

        // The bar start moves on by whole bars once the position has left the bar.
        void advanceBarStart (ProcessContext& context) noexcept
        {
            if (! has (context, ProcessContext::kTimeSigValid) || context.timeSigNumerator <= 0 || context.timeSigDenominator <= 0)
            {
                clear (context, ProcessContext::kBarPositionValid);
                return;
            }

            // Length in quarter notes: 6/8 gives 4 x 6 / 8 = 3. With the bar start at 6 and the
            // position at 10.5, one whole bar has passed and the start becomes 9.
            const double barLength = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
            const double barsPassed = std::floor ((context.projectTimeMusic - context.barPositionMusic) / barLength);

            // A bar start ahead of the position gives a negative count and stays put.
            if (barsPassed > 0.0)
                context.barPositionMusic += barsPassed * barLength;
        }

        void advanceMusicalTime (ProcessContext& context, double seconds) noexcept
        {
            const bool tempoKnown = has (context, ProcessContext::kTempoValid) && std::isfinite (context.tempo) && context.tempo > 0.0;

            if (! tempoKnown)
            {
                clear (context, ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid);
                return;
            }

            // At 120 BPM, half a second adds one quarter note.
            context.projectTimeMusic += seconds * context.tempo / 60.0;

            if (has (context, ProcessContext::kBarPositionValid))
                advanceBarStart (context);
        }
    }

    ProcessContext advancedContext (const ProcessContext& blockStart, int32 samples, double fallbackSampleRate) noexcept
    {
        auto context = blockStart;

        // The block's own start keeps every flag, the MIDI clock's included.
        if (samples == 0)
            return context;

        context.projectTimeSamples += samples;

        if (has (context, ProcessContext::kContTimeValid))
            context.continousTimeSamples += samples;

        const double rate = blockStart.sampleRate > 0.0 ? blockStart.sampleRate : fallbackSampleRate;

        // Written as a negation so that a NaN rate also ends here, with only the sample counters
        // moved.
        if (! (rate > 0.0))
        {
            clear (context, ProcessContext::kSystemTimeValid | ProcessContext::kProjectTimeMusicValid
                                | ProcessContext::kBarPositionValid | ProcessContext::kClockValid);
            return context;
        }

        const double seconds = samples / rate;

        if (has (context, ProcessContext::kSystemTimeValid))
            context.systemTime += static_cast<Steinberg::int64> (std::llround (seconds * 1.0e9));

        if (has (context, ProcessContext::kProjectTimeMusicValid))
            advanceMusicalTime (context, seconds);
        else
            clear (context, ProcessContext::kBarPositionValid);

        // The distance to the next MIDI clock is not worked out again: a later slice marks it unknown.
        clear (context, ProcessContext::kClockValid);
        return context;
    }
}
