/*
 * Builds an icon drawable from data in memory and recolours it in place.
 */
#include "IconButtonSupport.h"

#include "Palette.h"

void loadRecolouredIcon (std::unique_ptr<juce::Drawable>& target, const void* svgData, int size)
{
    // Emptied first, so that rejected data cannot leave the previous icon showing.
    target.reset();

    if (svgData == nullptr || size <= 0)
        return;

    target = juce::Drawable::createFromImageData (svgData, static_cast<size_t> (size));

    if (target != nullptr)
    {
        target->replaceColour (juce::Colour (0xff000000), Palette::magenta);
        target->replaceColour (juce::Colour (0xff1c274c), Palette::magenta);
    }
}
