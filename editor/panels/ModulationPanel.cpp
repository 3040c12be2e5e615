#include "ModulationPanel.h"

ModulationPanel::ModulationPanel (KorvidAudioProcessor& processorToEdit, OmbraLookAndFeel& lookAndFeelToUse)
    : processor (processorToEdit),
      lookAndFeel (lookAndFeelToUse)
{
}

void ModulationPanel::updateTimingControlVisibility() {}

void ModulationPanel::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;
}
