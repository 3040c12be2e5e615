#include "processor/KorvidAudioProcessor.h"
#include "processor/ParameterReading.h"

// The block's bucket-brigade settings and level match, then the motion depths and the clock-noise
// restart. The switch ramps already have this block's targets; their current values are still
// those the last block ended with.
void KorvidAudioProcessor::setBucketBrigadeAndMotionBlock (const EngineBlock& block) noexcept
{
    BbdParameters bbd;
    bbd.age = block[Destination::bbdAge];
    bbd.clockRate = block[Destination::clockRate];
    bbd.bucketLoss = block[Destination::bucketLoss];
    bbd.noise = block[Destination::noise];
    bbd.saturation = block[Destination::saturation];
    bbd.stagesChoice = ParameterReading::number (mainParams.bbdStages);
    bucketBrigade.setBlock (bbd, block.bucketBrigade);

    MotionDepths depths;
    depths.spin = block[Destination::spin];
    depths.wow = block[Destination::wow];
    depths.flutter = block[Destination::flutter];
    depths.drift = block[Destination::drift];
    depths.clockInstability = block[Destination::clockInstability];
    motion.setBlock (depths, block.bucketBrigade, switchRamps.bucketBrigadeRamp.getCurrentValue());
}
