#include "processor/KorvidAudioProcessor.h"

// Placeholder until the display rings land: nothing is published.

void KorvidAudioProcessor::resetDisplayRings() noexcept {}
void KorvidAudioProcessor::publishOutputSample (float, float) noexcept {}
