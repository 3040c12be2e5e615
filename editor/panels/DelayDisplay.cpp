#include "DelayDisplay.h"

DelayDisplay::DelayDisplay (KorvidAudioProcessor& processorToShow)
    : processor (processorToShow)
{
}
