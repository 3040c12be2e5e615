/*
 * Lays out and draws the preset overlay, shaped by the current mode. The layout step computes the
 * centred panel and places every child inside it, and painting reuses that stored rectangle, so
 * the mode has to be set before the layout runs. The list rows are drawn separately, from the
 * files the last refresh collected.
 */
#include "PresetBrowser.h"

#include "editor/JuceCompat.h"

// The panel sits in the middle of the overlay: a fixed height to save, most of the window to
// load. Every length is clamped, so a small overlay gives empty areas, never inverted ones.
void PresetBrowser::resized()
{
    const int width = getWidth(), height = getHeight();
    // The lower limit wins over the margin: a width of 1000 gives 720 at x = 140, while a width of
    // 400 still gives 460, at x = -30, overhanging both sides.
    const int panelWidth = juce::jlimit (460, 720, width - 80);
    const int panelHeight = mode == loadMode ? juce::jlimit (360, 610, height - 80) : 230;
    panelBounds = { width / 2 - panelWidth / 2, height / 2 - panelHeight / 2, panelWidth, panelHeight };

    juce::Rectangle<int> inner (panelBounds.getX() + 22, panelBounds.getY() + 18,
                                juce::jmax (panelWidth - 44, 0), juce::jmax (panelHeight - 36, 0));

    titleLabel.setBounds (inner.removeFromTop (30));
    hintLabel.setBounds (inner.removeFromTop (38));
    inner.removeFromTop (4);

    // Taken off the bottom before the content is split, so the buttons stay on the panel's lower
    // edge in both modes. In save mode 194 px of inner height leave 84 here, then 54 above the
    // status line, enough for the 38 px name field.
    auto buttonRow = inner.removeFromBottom (38);
    auto content = inner;

    cancelButton.setBounds (buttonRow.removeFromRight (100).reduced (3));
    actionButton.setBounds (buttonRow.removeFromRight (105).reduced (3));
    refreshButton.setBounds (mode == loadMode ? buttonRow.removeFromLeft (105).reduced (3) : juce::Rectangle<int>());

    statusLabel.setBounds (content.removeFromBottom (30));

    if (mode == saveMode)
        nameEditor.setBounds (content.removeFromTop (38));
    else
        presetList.setBounds (content.reduced (0, 4));
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xbd000000));   // dims the editor, which keeps running behind

    const auto panel = panelBounds.toFloat();
    g.setColour (juce::Colour (0xff12141d));
    g.fillRoundedRectangle (panel, 10.0f);

    g.setColour (juce::Colour (0xe0ef3eff));
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (panel.getWidth() - 1.0f, 0.0f),
                            juce::jmax (panel.getHeight() - 1.0f, 0.0f), 10.0f, 1.4f);
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // A ListBox may ask for rows past the end of its model to fill the visible space; this check
    // keeps the index below inside presetFiles.
    if (mode != loadMode || ! isListedRow (row))
        return;

    if (rowIsSelected)
    {
        g.setColour (juce::Colour (0x38ef3eff));
        g.fillRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0), 4.0f);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (FontOptions (12.0f, juce::Font::bold)));
    }
    else
    {
        if (row % 2 == 1)
            g.fillAll (juce::Colour (0x06ffffff));   // the whole row

        g.setColour (juce::Colour (0xd1dad8e4));
        g.setFont (juce::Font (FontOptions (12.0f)));
    }

    g.drawText (displayNameOf (presetFiles[static_cast<size_t> (row)]), 12, 0, juce::jmax (width - 24, 0), height,
                juce::Justification::centredLeft, true);
}
