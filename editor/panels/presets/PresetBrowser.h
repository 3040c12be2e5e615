#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class KorvidAudioProcessor;

// The preset overlay, modeless over the whole editor. In load mode it lists the user presets and
// applies one at once on a single click ("auditioning"): LOAD keeps what was auditioned, CANCEL
// puts back the complete state from before the browser opened. In save mode it writes the
// current state to a file named after the name field.
//
// The editor sets it to its full area before opening it, keeps it there while the window changes
// size, and is told through onStateRestored when the browser applied or restored a state.
// Layout and painting live in PresetBrowserPainting.cpp.
class PresetBrowser : public juce::Component,
                      public juce::ListBoxModel
{
public:
    explicit PresetBrowser (KorvidAudioProcessor&);

    void openForLoad (const juce::File& presetFolder);
    void openForSave (const juce::File& presetFolder);
    void refreshPresetList();
    void savePreset();
    void commitLoad();
    void cancel();
    void close();
    void applyHelpTooltips (bool helpEnabled);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // What a typed name becomes as a file name before the extension: no path separators, no
    // characters that a file system refuses, nothing that names a folder, the home folder or a
    // hidden file, no extension of its own, and short enough in bytes for any script.
    static juce::String makeLegalPresetName (juce::String text);

    enum Mode { closedMode = 0, saveMode = 1, loadMode = 2 };

    std::function<void()> onStateRestored;

    KorvidAudioProcessor& processor;
    int mode = closedMode;
    juce::File presetFolder;
    std::vector<juce::File> presetFiles;   // in display order
    juce::MemoryBlock stateSnapshot;       // the state from before opening for load
    bool auditioned = false;               // a preset was applied since opening
    juce::Rectangle<int> panelBounds;

    juce::Label titleLabel, hintLabel, statusLabel;
    juce::TextEditor nameEditor;
    juce::ListBox presetList { "KorvidPresetList", this };
    juce::TextButton actionButton, cancelButton { "CANCEL" }, refreshButton { "REFRESH" };

    // The list model.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::String getTooltipForRow (int row) override;

private:
    void openInMode (int newMode, const juce::File& folder);
    void showInFront (juce::Component& focusTarget);
    void audition (int row);
    void showStatus (const juce::String& text);
    bool isListedRow (int row) const;

    static juce::String displayNameOf (const juce::File& presetFile);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
