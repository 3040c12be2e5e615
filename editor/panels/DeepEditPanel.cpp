#include "DeepEditPanel.h"

DeepEditPanel::DeepEditPanel (KorvidAudioProcessor& processorToEdit, OmbraLookAndFeel& lookAndFeelToUse)
    : processor (processorToEdit),
      lookAndFeel (lookAndFeelToUse),
      delayDisplay (processorToEdit)
{
    addAndMakeVisible (delayDisplay);
}

void DeepEditPanel::setPage (int page)
{
    currentPage = juce::jlimit (0, numPages - 1, page);
    updateControlVisibility();
    resized();
    repaint();
}

void DeepEditPanel::updateControlVisibility()
{
    delayDisplay.setVisible (true);
    delayDisplay.toBack();
}

void DeepEditPanel::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;
}

void DeepEditPanel::resized()
{
    static constexpr int margin = 5, tabRowHeight = 32, titleStripHeight = 20, displayInset = 7;

    auto area = getLocalBounds().reduced (margin);
    area.removeFromTop (juce::jmin (tabRowHeight, area.getHeight()));
    area.removeFromTop (titleStripHeight);
    delayDisplay.setBounds (area.reduced (displayInset));
    delayDisplay.toBack();
}
