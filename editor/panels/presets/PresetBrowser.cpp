#include "PresetBrowser.h"

#include "editor/OmbraLookAndFeel.h"
#include "processor/KorvidAudioProcessor.h"

#include <algorithm>

namespace
{
    const juce::String fileExtension { ".korvid" };
    const juce::String defaultPresetName { "Korvid Preset" };
    constexpr int maxPresetNameLength = 96;

    // A file system allows 255 bytes for a name, which 96 characters of a script that takes three
    // or four bytes a character overrun. This leaves room for the extension.
    constexpr size_t maxPresetNameBytes = 200;

    // Characters that a file system refuses in a name or reads as a path separator.
    const juce::String forbiddenNameCharacters { "\\/:*?\"<>|" };

    bool isControlCharacter (juce::juce_wchar c)
    {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f);
    }

    juce::String withUnsafeCharactersReplaced (const juce::String& text)
    {
        juce::String result;

        for (auto c : text)
            result << juce::String::charToString (forbiddenNameCharacters.containsChar (c) || isControlCharacter (c)
                                                      ? (juce::juce_wchar) '_' : c);
        return result;
    }

    // A name typed with the extension gets it only once, and in the letter case the list looks for.
    juce::String withoutPresetExtension (const juce::String& text)
    {
        return text.endsWithIgnoreCase (fileExtension) ? text.dropLastCharacters (fileExtension.length()).trimEnd()
                                                       : text;
    }

    // The longest start of the text within both limits, cut between characters, never inside the
    // bytes of one.
    juce::String withinNameLimits (const juce::String& text)
    {
        int characters = 0;
        size_t bytes = 0;

        for (auto c : text)
        {
            bytes += juce::CharPointer_UTF8::getBytesRequiredFor (c);

            if (characters == maxPresetNameLength || bytes > maxPresetNameBytes)
                break;

            ++characters;
        }

        return text.substring (0, characters);
    }
}

PresetBrowser::PresetBrowser (KorvidAudioProcessor& processorToUse)
    : processor (processorToUse)
{
    styleLabel (titleLabel, 18.0f);
    titleLabel.setColour (juce::Label::textColourId, Palette::magenta);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    styleLabel (hintLabel, 11.2f);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    styleLabel (statusLabel, 10.5f);
    statusLabel.setJustificationType (juce::Justification::centredLeft);

    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setTextToShowWhenEmpty ("Preset name", Palette::text.withAlpha (0.3f));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0c0e14));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x7aef3eff));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, Palette::magenta);
    nameEditor.onReturnKey = [this] { savePreset(); };
    nameEditor.onEscapeKey = [this] { cancel(); };   // a focused text field never passes Escape on

    presetList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff0c0e14));
    presetList.setColour (juce::ListBox::outlineColourId, Palette::grey);
    presetList.setOutlineThickness (1);
    presetList.setRowHeight (30);

    actionButton.onClick = [this]
    {
        if (mode == saveMode)
            savePreset();
        else if (mode == loadMode)
            commitLoad();
    };
    cancelButton.onClick = [this] { cancel(); };
    refreshButton.onClick = [this] { refreshPresetList(); };

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &hintLabel, &statusLabel, &nameEditor,
                                                                 &presetList, &actionButton, &cancelButton,
                                                                 &refreshButton })
        addAndMakeVisible (child);
}

//==================================================================================================
// Opening and closing

void PresetBrowser::openForLoad (const juce::File& folder)
{
    openInMode (loadMode, folder);
    processor.getStateInformation (stateSnapshot);
    auditioned = false;

    titleLabel.setText ("KORVID PRESET BROWSER", juce::dontSendNotification);
    hintLabel.setText ("Single-click to audition. LOAD keeps it; CANCEL restores the complete pre-browser state.",
                       juce::dontSendNotification);
    actionButton.setButtonText ("LOAD");

    nameEditor.setVisible (false);
    presetList.setVisible (true);
    refreshButton.setVisible (true);
    refreshPresetList();

    // The list takes the keys, so that moving its selection with the arrows auditions.
    showInFront (presetList);
}

void PresetBrowser::openForSave (const juce::File& folder)
{
    openInMode (saveMode, folder);

    titleLabel.setText ("SAVE KORVID PRESET", juce::dontSendNotification);
    hintLabel.setText ("Save the complete delay, Character, Pitch, Gate, Motion, Fade and modulation state.",
                       juce::dontSendNotification);
    showStatus (presetFolder.getFullPathName());
    nameEditor.setText (defaultPresetName, false);
    actionButton.setButtonText ("SAVE");

    nameEditor.setVisible (true);
    presetList.setVisible (false);
    refreshButton.setVisible (false);

    stateSnapshot.reset();
    auditioned = false;

    showInFront (nameEditor);
    nameEditor.selectAll();   // also when the field kept its focus from the last opening
}

void PresetBrowser::openInMode (int newMode, const juce::File& folder)
{
    mode = newMode;
    presetFolder = folder;

    if (! presetFolder.isDirectory())
        presetFolder.createDirectory();
}

void PresetBrowser::showInFront (juce::Component& focusTarget)
{
    setVisible (true);
    resized();   // the panel's height depends on the mode
    toFront (true);
    focusTarget.grabKeyboardFocus();
}

void PresetBrowser::close()
{
    mode = closedMode;
    setVisible (false);
    stateSnapshot.reset();
    auditioned = false;
}

//==================================================================================================
// Listing, auditioning, loading and cancelling

void PresetBrowser::refreshPresetList()
{
    presetFiles.clear();

    if (presetFolder.isDirectory())
    {
        // Hidden files are left out: what an interrupted save leaves behind is no preset.
        const auto found = presetFolder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                        "*" + fileExtension);
        presetFiles.assign (found.begin(), found.end());

        // Natural order ignoring case: "preset 2" comes before "Preset 10".
        std::stable_sort (presetFiles.begin(), presetFiles.end(), [] (const juce::File& a, const juce::File& b)
        {
            return displayNameOf (a).compareNatural (displayNameOf (b)) < 0;
        });
    }

    presetList.updateContent();
    presetList.deselectAllRows();

    const auto count = static_cast<int> (presetFiles.size());
    showStatus (juce::String (count) + " user preset" + (count == 1 ? "" : "s") + " in  " + presetFolder.getFullPathName());
}

void PresetBrowser::selectedRowsChanged (int lastRowSelected)
{
    if (mode == loadMode && isListedRow (lastRowSelected))
        audition (lastRowSelected);
}

void PresetBrowser::audition (int row)
{
    const auto& file = presetFiles[static_cast<size_t> (row)];

    // The processor reads only a regular file of bounded size and applies it only when it holds
    // this processor's state: a FIFO, a device or a huge file in the folder can neither hang nor
    // exhaust the host, and a refused file leaves the state and the undo history as they were.
    if (! processor.loadPresetFile (file))
    {
        showStatus ("Could not read preset.");
        return;
    }

    auditioned = true;
    showStatus ("AUDITIONING:  " + displayNameOf (file));

    if (onStateRestored != nullptr)
        onStateRestored();
}

void PresetBrowser::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (mode == loadMode && isListedRow (row))
        commitLoad();
}

// What was auditioned last stays in effect; with nothing auditioned, so does the state from
// before opening.
void PresetBrowser::commitLoad()
{
    if (! isListedRow (presetList.getSelectedRow()))
    {
        showStatus ("Select a preset first.");
        return;
    }

    close();
}

void PresetBrowser::cancel()
{
    if (mode == loadMode && auditioned && ! stateSnapshot.isEmpty())
    {
        processor.setStateInformation (stateSnapshot.getData(), static_cast<int> (stateSnapshot.getSize()));

        if (onStateRestored != nullptr)
            onStateRestored();
    }

    close();
}

// Keys the focused list or button leaves unused arrive here: Escape cancels.
bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    cancel();
    return true;
}

//==================================================================================================
// Saving

void PresetBrowser::savePreset()
{
    if (mode != saveMode)
        return;

    // The extension goes after the whole name, so that "Lead 1.2" is not saved over "Lead 1.1".
    const auto file = presetFolder.getChildFile (makeLegalPresetName (nameEditor.getText()) + fileExtension);

    // A legal name stays inside the folder; should one ever not, nothing is written elsewhere.
    if (file.getParentDirectory() != presetFolder || ! processor.savePresetFile (file))
    {
        showStatus ("Could not save preset.");
        return;
    }

    showStatus ("SAVED:  " + displayNameOf (file));
    close();
}

juce::String PresetBrowser::makeLegalPresetName (juce::String text)
{
    text = withoutPresetExtension (text.trim());

    // "." and ".." name the folder itself and its parent, not a preset.
    if (text.containsOnly ("."))
        text.clear();

    text = withUnsafeCharactersReplaced (text);

    // A leading "." would hide the file, a leading "~" would be read as the home folder.
    if (text.startsWithChar ('.') || text.startsWithChar ('~'))
        text = "_" + text.substring (1);

    while (text.contains ("__"))
        text = text.replace ("__", "_");

    if (text.isEmpty())
        text = defaultPresetName;

    return withinNameLimits (text);
}

//==================================================================================================
// Help texts and small helpers

void PresetBrowser::applyHelpTooltips (bool helpEnabled)
{
    const auto help = [helpEnabled] (const char* text) { return helpEnabled ? juce::String (text) : juce::String(); };

    nameEditor.setTooltip (help ("PRESET NAME: Enter the name used when saving a Korvid .korvid user preset."));
    presetList.setTooltip (help ("PRESET LIST: Single-click auditions immediately without closing this browser. "
                                 "Double-click commits the selected preset."));
    actionButton.setTooltip (help ("SAVE stores the named preset. In Load mode, LOAD commits the currently "
                                   "auditioned preset."));
    cancelButton.setTooltip (help ("CANCEL closes the browser. During auditioning it restores the complete state "
                                   "from before the browser opened."));
    refreshButton.setTooltip (help ("REFRESH re-scans the Korvid user preset folder without closing the modeless "
                                    "browser."));
}

// The rows cover the list, so they carry the list's help text.
juce::String PresetBrowser::getTooltipForRow (int)
{
    return presetList.getTooltip();
}

int PresetBrowser::getNumRows()
{
    return mode == loadMode ? static_cast<int> (presetFiles.size()) : 0;
}

bool PresetBrowser::isListedRow (int row) const
{
    return row >= 0 && row < static_cast<int> (presetFiles.size());
}

void PresetBrowser::showStatus (const juce::String& text)
{
    statusLabel.setText (text, juce::dontSendNotification);
}

juce::String PresetBrowser::displayNameOf (const juce::File& presetFile)
{
    return presetFile.getFileNameWithoutExtension();
}
