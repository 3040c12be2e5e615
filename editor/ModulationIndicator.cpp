/*
 * Uses the knob's own properties both as what the drawing reads and as the memory of what was last
 * shown.
 */
#include "ModulationIndicator.h"

#include "OmbraLookAndFeel.h"

#include <cmath>

bool showModulationOnKnob (juce::Slider& knob, bool assigned, float amount)
{
    auto& properties = knob.getProperties();
    const bool shownAssigned = properties.getWithDefault (OmbraLookAndFeel::modAssignedProperty, false);
    const double shownAmount = properties.getWithDefault (OmbraLookAndFeel::modDeltaProperty, 0.0);

    // The comparison is with the last amount written, so slow drift adds up: steps of 0.0015
    // redraw on the second.
    if (shownAssigned == assigned && std::abs (static_cast<double> (amount) - shownAmount) <= modulationIndicatorTolerance)
        return false;

    properties.set (OmbraLookAndFeel::modAssignedProperty, assigned);
    properties.set (OmbraLookAndFeel::modDeltaProperty, static_cast<double> (amount));
    knob.repaint();
    return true;
}
