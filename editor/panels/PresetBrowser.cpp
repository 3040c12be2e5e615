#include "PresetBrowser.h"

PresetBrowser::PresetBrowser (KorvidAudioProcessor& processorToUse)
    : processor (processorToUse)
{
}

void PresetBrowser::openForLoad (const juce::File& folder) { open (2, folder); }
void PresetBrowser::openForSave (const juce::File& folder) { open (1, folder); }

void PresetBrowser::open (int newMode, const juce::File& folder)
{
    mode = newMode;
    presetFolder = folder;
    setVisible (true);
    toFront (false);
}

void PresetBrowser::close()
{
    mode = 0;
    setVisible (false);
}

void PresetBrowser::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;
}

void PresetBrowser::mouseUp (const juce::MouseEvent&)
{
    close();
}
