/*
 * Drives the preset browser as a user would, with clicks and keys, and checks the list, the status
 * line, the processor's state and the files on disk. Choosing a row restores that preset into the
 * processor at once, LOAD or a double click keeps it, and CANCEL puts back the snapshot taken on
 * opening. stateRestoredCalls counts the restores, and an undo entry recorded beforehand reveals
 * one that should not have happened. In the asserted values of browser.mode, 0 is closed and 1 is
 * saving. Presets must be written before the browser opens, because the folder is read on opening
 * and on REFRESH.
 */
#include "PresetBrowserTestSupport.h"
#include "support/FileSizeLimit.h"

#include <optional>

#include <sys/stat.h>

using namespace EditorTesting;

namespace
{
    using PresetBrowserListing = PresetBrowserFixture;
    using PresetAudition = PresetBrowserFixture;
    using PresetSaving = PresetBrowserFixture;

    // Reads the live value in the parameter's own range rather than 0 to 1. The ID must exist,
    // since getRawParameterValue returns null for an unknown one and the result is dereferenced at
    // once.
    float delayOf (KorvidAudioProcessor& processor)
    {
        return processor.parameters.getRawParameterValue ("delayL")->load();
    }
}

//==================================================================================================
// Listing

TEST_F (PresetBrowserListing, ListsPresetsInNaturalOrderIgnoringCaseWithTheirCountAndFolder)
{
    // Three of these files may be listed. The rest are ruled out by extension, by lying in a
    // sub-folder, by a leading dot, or by being a folder despite the preset extension.
    const auto preset = stateWithDelay (800.0f);
    writePreset ("Preset 10.korvid", preset);
    writePreset ("Alpha.korvid", preset);
    writePreset ("preset 2.korvid", preset);
    writePreset ("notes.txt", preset);
    writePreset ("Older/Nested.korvid", preset);
    writePreset (".Alpha_temp5e6f7a8b.korvid", preset);   // left behind by an interrupted save
    userFolder().getChildFile ("Folder.korvid").createDirectory();

    editor->openPresetBrowserForLoad();
    const auto path = userFolder().getFullPathName();

    // Natural order compares the numbers as numbers, so 2 comes before 10; comparing character by
    // character would put "Preset 10" first.
    EXPECT_EQ (listedNames(), juce::StringArray ({ "Alpha", "preset 2", "Preset 10" }));
    EXPECT_EQ (browser.getNumRows(), 3);
    EXPECT_EQ (status(), "3 user presets in  " + path);
    EXPECT_EQ (browser.titleLabel.getText(), "KORVID PRESET BROWSER");
    EXPECT_EQ (browser.actionButton.getButtonText(), "LOAD");
    EXPECT_TRUE (browser.presetList.isVisible());
    EXPECT_TRUE (browser.refreshButton.isVisible());
    EXPECT_FALSE (browser.nameEditor.isVisible());
    // Arrow keys and Escape go to whatever has the focus, so the list needs it as soon as the
    // browser opens.
    EXPECT_TRUE (browser.presetList.hasKeyboardFocus (false));

    // REFRESH rescans without closing, and drops the selection of a list that changed under it.
    browser.presetList.selectRow (2);
    // Row 2 was "Preset 10". With it and "Alpha" gone only row 0 is left, so a selection kept by
    // index would point past the end.
    userFolder().getChildFile ("Alpha.korvid").deleteFile();
    userFolder().getChildFile ("Preset 10.korvid").deleteFile();
    click (browser.refreshButton);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (listedNames(), juce::StringArray ({ "preset 2" }));
    EXPECT_EQ (status(), "1 user preset in  " + path);
    EXPECT_EQ (browser.presetList.getNumSelectedRows(), 0);

    userFolder().getChildFile ("preset 2.korvid").deleteFile();
    click (browser.refreshButton);
    EXPECT_EQ (status(), "0 user presets in  " + path);
}

TEST_F (PresetBrowserListing, AMissingFolderIsCreatedAndOneThatCannotBeListsNothing)
{
    ASSERT_FALSE (userFolder().exists());
    editor->openPresetBrowserForLoad();
    EXPECT_TRUE (userFolder().isDirectory());
    EXPECT_EQ (status(), "0 user presets in  " + userFolder().getFullPathName());
    browser.close();

    ASSERT_TRUE (userFolder().deleteRecursively());
    // A plain file under the folder's name makes creating the folder impossible; the browser must
    // still open, with no rows.
    ASSERT_TRUE (userFolder().replaceWithText ("a file where the folder belongs"));
    editor->openPresetBrowserForLoad();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getNumRows(), 0);
    EXPECT_EQ (status(), "0 user presets in  " + userFolder().getFullPathName());
}

//==================================================================================================
// Auditioning, loading and cancelling

TEST_F (PresetAudition, ASingleClickAuditionsAndCancelBringsBackThePreBrowserStateByteForByte)
{
    writePreset ("A.korvid", stateWithDelay (1500.0f));
    writePreset ("B.korvid", stateWithDelay (2500.0f));
    setParameter ("delayL", 1000.0f);
    setParameter ("feedbackR", 0.7f);
    // The whole state blob is kept, so the comparison after CANCEL covers everything it stores and
    // not just the delay.
    const auto beforeOpening = currentState();

    editor->openPresetBrowserForLoad();
    clickRow (rowOf ("A"));
    EXPECT_FLOAT_EQ (delayOf (*processor), 1500.0f);
    EXPECT_EQ (status(), "AUDITIONING:  A");
    EXPECT_EQ (stateRestoredCalls, 1);

    clickRow (rowOf ("B"));
    EXPECT_FLOAT_EQ (delayOf (*processor), 2500.0f);
    EXPECT_EQ (status(), "AUDITIONING:  B");
    EXPECT_EQ (stateRestoredCalls, 2);
    EXPECT_TRUE (browser.isVisible());

    // Clicking the selected row again changes no selection and auditions nothing.
    clickRow (rowOf ("B"));
    EXPECT_EQ (stateRestoredCalls, 2);

    click (browser.cancelButton);
    EXPECT_EQ (currentState(), beforeOpening);   // not the first audition
    EXPECT_EQ (stateRestoredCalls, 3);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (browser.mode, 0);
    // Closing drops the snapshot, so a later session cannot put back this one's state.
    EXPECT_TRUE (browser.stateSnapshot.isEmpty());
}

TEST_F (PresetAudition, ArrowKeysAuditionAndLoadKeepsTheLastAuditionWithoutACallback)
{
    writePreset ("A.korvid", stateWithDelay (1500.0f));
    const auto presetB = stateWithDelay (2500.0f);
    writePreset ("B.korvid", presetB);

    editor->openPresetBrowserForLoad();
    // With no row selected yet, the first press selects row 0 and the second row 1; a change of
    // selection auditions just as a click does.
    pressKey (juce::KeyPress::downKey);
    EXPECT_EQ (status(), "AUDITIONING:  A");
    pressKey (juce::KeyPress::downKey);
    EXPECT_EQ (status(), "AUDITIONING:  B");
    EXPECT_EQ (stateRestoredCalls, 2);

    click (browser.actionButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (currentState(), presetB);
    // LOAD applies nothing again, as the audition has already put preset B into the processor; it
    // closes the browser and forgets the snapshot.
    EXPECT_EQ (stateRestoredCalls, 2);
    EXPECT_FALSE (browser.auditioned);
    EXPECT_TRUE (browser.stateSnapshot.isEmpty());
}

TEST_F (PresetAudition, ADoubleClickAuditionsOnTheFirstClickAndCommitsOnTheSecond)
{
    writePreset ("A.korvid", stateWithDelay (1500.0f));
    writePreset ("B.korvid", stateWithDelay (2500.0f));

    editor->openPresetBrowserForLoad();
    doubleClickRow (rowOf ("B"));

    EXPECT_FALSE (browser.isVisible());
    EXPECT_FLOAT_EQ (delayOf (*processor), 2500.0f);
    // The first click selects and restores, the second only commits, which is why the count is 1
    // and not 2.
    EXPECT_EQ (stateRestoredCalls, 1);
}

TEST_F (PresetAudition, WithNothingAuditionedLoadAsksForAPresetAndCancelOrEscapeApplyNothing)
{
    writePreset ("A.korvid", stateWithDelay (1500.0f));
    setParameter ("delayL", 1000.0f);
    // The recorded change serves as a detector: a restore would clear the undo history even if it
    // put back identical values.
    makeUndoableChange();

    editor->openPresetBrowserForLoad();
    click (browser.actionButton);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (status(), "Select a preset first.");

    click (browser.cancelButton);
    EXPECT_FALSE (browser.isVisible());

    editor->openPresetBrowserForLoad();
    pressKey (juce::KeyPress::escapeKey);
    EXPECT_FALSE (browser.isVisible());

    // A restore would have emptied the undo history.
    EXPECT_EQ (stateRestoredCalls, 0);
    EXPECT_TRUE (processor->undoManager.canUndo());
    EXPECT_FLOAT_EQ (delayOf (*processor), 1000.0f);
}

TEST_F (PresetAudition, FilesThatAreNotReadablePresetsAreRefusedLeavingStateAndUndoAlone)
{
    // A valid blob padded far past the size limit: its length field alone would make it parse.
    juce::MemoryBlock huge (stateWithDelay (1500.0f));
    huge.setSize (2u << 20, true);
    writePreset ("Huge.korvid", huge);
    writePreset ("Renamed text.korvid", juce::MemoryBlock ("just some notes", 15));
    writePreset ("Empty.korvid", {});
    // Reading /dev/zero never reaches an end, so a reader that waits for the end of the file would
    // hang here.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (userFolder().getChildFile ("Endless.korvid"), false));
    // Opening a pipe for reading normally blocks until something opens it for writing, which
    // nothing does here; merely trying to read it could freeze the test.
    ASSERT_EQ (mkfifo (userFolder().getChildFile ("Pipe.korvid").getFullPathName().toRawUTF8(), 0600), 0);

    setParameter ("delayL", 1000.0f);
    makeUndoableChange();
    processor->stateRestored.store (false);

    editor->openPresetBrowserForLoad();
    // Listing goes by name and not by content, so all five appear and the refusal comes only when
    // a row is clicked.
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Empty", "Endless", "Huge", "Pipe", "Renamed text" }));

    for (const auto& name : listedNames())
    {
        SCOPED_TRACE (name);
        clickRow (rowOf (name));
        EXPECT_EQ (status(), "Could not read preset.");
        EXPECT_FLOAT_EQ (delayOf (*processor), 1000.0f);
        EXPECT_TRUE (processor->undoManager.canUndo());
        EXPECT_FALSE (processor->stateRestored.load());
        EXPECT_EQ (stateRestoredCalls, 0);
    }

    // Nothing was auditioned, so CANCEL has nothing to put back either.
    click (browser.cancelButton);
    EXPECT_TRUE (processor->undoManager.canUndo());
    EXPECT_EQ (stateRestoredCalls, 0);
}

//==================================================================================================
// Saving

TEST_F (PresetSaving, OpensWithTheDefaultNameSelectedAndSavesExactlyTheStateBlob)
{
    editor->openPresetBrowserForSave();
    auto& name = browser.nameEditor;
    EXPECT_EQ (browser.titleLabel.getText(), "SAVE KORVID PRESET");
    EXPECT_EQ (status(), userFolder().getFullPathName());
    EXPECT_EQ (name.getText(), "Korvid Preset");
    // 13 is the length of "Korvid Preset": with the whole name selected, the first typed character
    // replaces it.
    EXPECT_EQ (name.getHighlightedRegion(), juce::Range<int> (0, 13));
    EXPECT_TRUE (name.hasKeyboardFocus (false));
    EXPECT_TRUE (name.isVisible());
    EXPECT_FALSE (browser.presetList.isVisible());
    EXPECT_FALSE (browser.refreshButton.isVisible());
    EXPECT_TRUE (browser.refreshButton.getBounds().isEmpty());

    // Changed after opening, so the file must hold the state at the moment of the click and not
    // the one at opening.
    setParameter ("delayL", 1234.0f);
    name.setText ("Lead 1.1");
    click (browser.actionButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (status(), "SAVED:  Lead 1.1");

    juce::MemoryBlock onDisk;
    ASSERT_TRUE (userFolder().getChildFile ("Lead 1.1.korvid").loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, currentState());

    // The same name again replaces the file without asking.
    setParameter ("delayL", 2345.0f);
    editor->openPresetBrowserForSave();
    name.setText ("Lead 1.1");
    click (browser.actionButton);
    // loadFileAsData appends to the block, so the bytes of the first save have to go first.
    onDisk.reset();
    ASSERT_TRUE (userFolder().getChildFile ("Lead 1.1.korvid").loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, currentState());
    EXPECT_EQ (stateRestoredCalls, 0);
}

TEST_F (PresetSaving, NamesEndingInAVersionNumberKeepItAndFilesSavedWithoutItStillLoad)
{
    writePreset ("Lead 1.korvid", stateWithDelay (1100.0f));   // how "Lead 1.1" used to be saved

    // If the part after the last dot were taken for an extension, both names would end up as "Lead
    // 1.korvid" and the second save would overwrite the first. The distinct delays tell the files
    // apart later.
    for (auto [typed, delay] : { std::pair { "Lead 1.1", 1200.0f }, std::pair { "Lead 1.2", 1300.0f } })
    {
        setParameter ("delayL", delay);
        editor->openPresetBrowserForSave();
        browser.nameEditor.setText (typed);
        click (browser.actionButton);
    }

    editor->openPresetBrowserForLoad();
    ASSERT_EQ (listedNames(), juce::StringArray ({ "Lead 1", "Lead 1.1", "Lead 1.2" }));

    for (auto [name, delay] : { std::pair { "Lead 1.1", 1200.0f }, std::pair { "Lead 1", 1100.0f },
                                std::pair { "Lead 1.2", 1300.0f } })
    {
        clickRow (rowOf (name));
        EXPECT_EQ (status(), juce::String ("AUDITIONING:  ") + name);
        EXPECT_FLOAT_EQ (delayOf (*processor), delay) << name;
    }
}

TEST_F (PresetSaving, ReturnSavesTypedNamesUnderLegalFileNamesInsideThePresetFolderOnly)
{
    const auto longName = juce::String::repeatedString ("0123456789", 12);
    const auto repeated = [] (const juce::String& text, int times) { return juce::String::repeatedString (text, times); };
    const juce::String cjk (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"));            // 3 bytes
    const juce::String emoji (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9"));     // 4 bytes
    const juce::String acute (juce::CharPointer_UTF8 ("\xcc\x81"));               // combining, 2 bytes

    struct Case { juce::String typed, fileName; };
    const Case cases[] = {
        { "  My:Lead??  ", "My_Lead_.korvid" },
        { "", "Korvid Preset.korvid" },
        { "   ", "Korvid Preset.korvid" },
        { longName, longName.substring (0, 96) + ".korvid" },
        { "a\\b/c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.korvid" },
        { "Typed__and___made_:_runs", "Typed_and_made_runs.korvid" },
        { "Lead 1.2", "Lead 1.2.korvid" },
        // A typed extension is not added twice, and the list finds the file whatever case it was typed in.
        { "Lead.korvid", "Lead.korvid" },
        { "Lead 1.2.korvid", "Lead 1.2.korvid" },
        { "PAD.KORVID ", "PAD.korvid" },
        // Names in scripts of several bytes a character are cut to 200 bytes, between characters.
        { repeated (cjk, 80), repeated (cjk, 66) + ".korvid" },                          // 198 bytes
        { repeated (emoji, 60), repeated (emoji, 50) + ".korvid" },                      // 200 bytes
        { "a" + repeated (emoji, 60), "a" + repeated (emoji, 49) + ".korvid" },          // 197 bytes
        { "a" + repeated (cjk + acute, 45), "a" + repeated (cjk + acute, 39) + cjk + ".korvid" },   // 199 bytes
        // A combining mark is a character of its own: the 96-character cut comes first here.
        { repeated ("e" + acute, 60), repeated ("e" + acute, 48) + ".korvid" },          // 144 bytes
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x9c\x93")), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x9c\x93.korvid")) },
        // Names that used to leave the folder, read as the home folder, or hide the file.
        { ".", "Korvid Preset.korvid" },
        { "..", "Korvid Preset.korvid" },
        { " ... ", "Korvid Preset.korvid" },
        { "~", "_.korvid" },
        { "~/Music", "_Music.korvid" },
        { ".hidden", "_hidden.korvid" },
        { "../Escape", "_._Escape.korvid" },
        { "Tab\there\x01\x7f", "Tab_here_.korvid" },
        { "Two\nlines", "Two_lines.korvid" },
    };

    // Collects presets anywhere below the temporary home except directly in the preset folder. The
    // extra check looks beside the home, where the recursive search cannot reach.
    const auto presetsOutsideTheFolder = [this]
    {
        auto found = home.path().findChildFiles (juce::File::findFilesAndDirectories, true, "*.korvid");
        found.removeIf ([this] (const juce::File& file) { return file.getParentDirectory() == userFolder(); });

        if (juce::File (home.path().getFullPathName() + ".korvid").exists())   // "~" made into a file name
            found.add (juce::File (home.path().getFullPathName() + ".korvid"));

        return found;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed \"" + c.typed + "\"");
        editor->openPresetBrowserForSave();
        browser.nameEditor.setText (c.typed);
        pressKey (juce::KeyPress::returnKey);
        // A failed save leaves the browser open, so its closing is the sign that the save went
        // through. The wait lets a save that runs from a later message finish first.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! browser.isVisible(); }, 5000));

        // Comparing the complete folder, hidden files included, also shows that no temporary file
        // stays behind.
        EXPECT_EQ (userFolder().findChildFiles (juce::File::findFilesAndDirectories, false),
                   juce::Array<juce::File> ({ userFolder().getChildFile (c.fileName) }));
        EXPECT_EQ (status(), "SAVED:  " + c.fileName.dropLastCharacters (7));
        EXPECT_TRUE (presetsOutsideTheFolder().isEmpty());

        // Several cases lead to the same file name, so each must start with an empty folder or an
        // earlier file could pass for its own.
        userFolder().getChildFile (c.fileName).deleteFile();
    }
}

TEST_F (PresetSaving, AFailedSaveSaysSoKeepsWhatWasThereAndTheBrowserOpenForAnotherName)
{
    ASSERT_TRUE (userFolder().getChildFile ("Taken.korvid/inside.txt").create());
    // An empty folder needs its own case because juce::File::deleteFile removes one, while it
    // refuses a folder with something in it; a save that cleared the way first would lose this
    // one.
    ASSERT_TRUE (userFolder().getChildFile ("Hollow.korvid").createDirectory());
    const auto keep = writePreset ("Keep.korvid", stateWithDelay (1500.0f));
    juce::MemoryBlock kept;
    ASSERT_TRUE (keep.loadFileAsData (kept));

    // Lists names at every depth, sorted because a directory scan has no promised order, so one
    // string comparison catches leftovers and losses.
    const auto everything = [this]
    {
        juce::StringArray names;
        for (const auto& file : userFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (file.getRelativePathFrom (userFolder()));
        names.sort (false);
        return names.joinIntoString (", ");
    };
    const auto before = everything();

    // A folder where the file would go, full or empty, and a disk that fills up part way or has
    // no room at all.
    struct Case { const char* name; std::optional<rlim_t> room; };
    // An empty room sets no limit, whereas 0 allows not a single byte. "Keep" fails only as long
    // as the state blob is longer than 4096 bytes.
    const Case cases[] = { { "Taken", {} }, { "Hollow", {} }, { "Keep", 4096 }, { "New", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->openPresetBrowserForSave();
        browser.nameEditor.setText (c.name);
        {
            // The limit is confined to this block so that it covers the click and is gone before
            // the checks and the next case.
            std::optional<FileSizeLimit> fullDisk;
            if (c.room.has_value())
                fullDisk.emplace (*c.room);

            click (browser.actionButton);
        }
        EXPECT_TRUE (browser.isVisible());
        EXPECT_EQ (browser.mode, 1);
        EXPECT_EQ (status(), "Could not save preset.");

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (keep.loadFileAsData (onDisk));
        // The old preset must survive the failed overwrite byte for byte, so the new data cannot
        // be written straight over it.
        EXPECT_EQ (onDisk, kept);
        EXPECT_EQ (everything(), before);
        browser.close();
    }

    editor->openPresetBrowserForSave();
    browser.nameEditor.setText ("Free");
    click (browser.actionButton);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_TRUE (userFolder().getChildFile ("Free.korvid").existsAsFile());
}

//==================================================================================================
// Help texts

TEST_F (PresetBrowserListing, HelpModeGivesEveryControlItsTextAndTheRowsTheListsText)
{
    writePreset ("A.korvid", stateWithDelay (1500.0f));
    // The name field is hidden in load mode, yet it must get its text as well.
    editor->openPresetBrowserForLoad();

    const std::pair<juce::SettableTooltipClient*, const char*> expected[] = {
        { &browser.nameEditor, "PRESET NAME: Enter the name used when saving a Korvid .korvid user preset." },
        { &browser.presetList, "PRESET LIST: Single-click auditions immediately without closing this browser. "
                               "Double-click commits the selected preset." },
        { &browser.actionButton, "SAVE stores the named preset. In Load mode, LOAD commits the currently auditioned "
                                 "preset." },
        { &browser.cancelButton, "CANCEL closes the browser. During auditioning it restores the complete state from "
                                 "before the browser opened." },
        { &browser.refreshButton, "REFRESH re-scans the Korvid user preset folder without closing the modeless "
                                  "browser." },
    };

    // What the tooltip window finds under the pointer on a row.
    auto* row = dynamic_cast<juce::TooltipClient*> (editor->getComponentAt (pointOnRow (0).roundToInt()));
    // Rows lie over the list and are what the pointer meets, so a row must offer a tooltip itself.
    ASSERT_NE (row, nullptr);

    browser.applyHelpTooltips (true);
    for (const auto& [control, text] : expected)
        EXPECT_EQ (control->getTooltip(), text);
    EXPECT_EQ (row->getTooltip(), browser.presetList.getTooltip());

    browser.applyHelpTooltips (false);
    for (const auto& [control, text] : expected)
        EXPECT_EQ (control->getTooltip(), "") << text;
    EXPECT_EQ (row->getTooltip(), "");
}
