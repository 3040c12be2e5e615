#include "ControlTooltip.h"

void setControlTooltip (juce::SettableTooltipClient& control, const juce::String& text)
{
    control.setTooltip (text);

    if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        for (auto* child : slider->getChildren())
            if (auto* valueBox = dynamic_cast<juce::Label*> (child))
                valueBox->setTooltip (text);
}
