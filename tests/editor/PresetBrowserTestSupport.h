#pragma once

#include "MainPageTestSupport.h"

namespace EditorTesting
{
    // An editor in a desktop window whose preset browser works on the user preset folder of a
    // temporary home. It counts the browser's state-restored callbacks and still runs the
    // editor's own.
    struct PresetBrowserFixture : public MainPageFixture
    {
        PresetBrowser& browser = editor->presetBrowser;
        int stateRestoredCalls = 0;

        void SetUp() override
        {
            auto editorCallback = browser.onStateRestored;
            ASSERT_TRUE (editorCallback != nullptr);

            browser.onStateRestored = [this, editorCallback]
            {
                ++stateRestoredCalls;
                editorCallback();
            };
        }

        juce::File userFolder() const
        {
            return home.path().getChildFile ("Documents/Ombrastel Audio/Korvid/Presets");
        }

        // The state of a fresh processor whose left delay time is set to the given value.
        static juce::MemoryBlock stateWithDelay (float delayMs)
        {
            auto source = std::make_unique<KorvidAudioProcessor>();
            source->setParameterValue ("delayL", delayMs);
            juce::MemoryBlock state;
            source->getStateInformation (state);
            return state;
        }

        juce::File writePreset (const juce::String& fileName, const juce::MemoryBlock& content) const
        {
            const auto file = userFolder().getChildFile (fileName);
            file.getParentDirectory().createDirectory();
            EXPECT_TRUE (content.isEmpty() ? file.create().wasOk()
                                           : file.replaceWithData (content.getData(), content.getSize()));
            return file;
        }

        juce::MemoryBlock currentState() const
        {
            juce::MemoryBlock state;
            processor->getStateInformation (state);
            return state;
        }

        // An undoable change, recorded as an editor gesture would record it: a restore empties
        // the undo history, so this shows whether one happened.
        void makeUndoableChange()
        {
            processor->undoManager.beginNewTransaction ("Test change");
            setParameter ("mixR", 0.9f);
            processor->parameters.copyState();
            ASSERT_TRUE (processor->undoManager.canUndo());
        }

        juce::StringArray listedNames() const
        {
            juce::StringArray names;

            for (const auto& file : browser.presetFiles)
                names.add (file.getFileNameWithoutExtension());

            return names;
        }

        int rowOf (const juce::String& name) const { return listedNames().indexOf (name); }

        juce::Point<float> pointOnRow (int row)
        {
            auto& list = browser.presetList;
            const auto rowCentre = list.getRowPosition (row, true).getCentre();
            return pointOn (list, rowCentre - list.getLocalBounds().getCentre());
        }

        void clickRow (int row)
        {
            const auto at = pointOnRow (row);
            mouse.pause();
            mouse.click (at, leftButton);
        }

        void doubleClickRow (int row)
        {
            const auto at = pointOnRow (row);
            mouse.pause();
            mouse.doubleClick (at, leftButton);
        }

        // A key as the window system delivers it: to the component that has the keyboard focus.
        void pressKey (int keyCode)
        {
            editor->getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        }

        juce::String status() const { return browser.statusLabel.getText(); }
    };
}
