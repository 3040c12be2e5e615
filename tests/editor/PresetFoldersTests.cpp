/*
 * Checks where user presets live and how those from a legacy folder are copied there. The tests
 * build files below a temporary home, then ask the editor for the folder, open the browser or call
 * the copying directly, and compare the resulting names and contents. Copying goes by missing
 * names, so a file already in the user folder wins and a repeated call copies nothing.
 */
#include "MainPageTestSupport.h"
#include "support/FileSizeLimit.h"

#include <sys/stat.h>

using namespace EditorTesting;

namespace
{
    struct PresetFolders : public MainPageFixture
    {
        juce::File userFolder() const
        {
            return home.path().getChildFile ("Documents/Ombrastel Audio/Korvid/Presets");
        }

        juce::File legacyFolder() const
        {
            return home.path().getChildFile (".config/Ombrastel/Korvid/Presets");
        }

        // A failed ASSERT leaves only this helper and not the calling test, and it requires the
        // return type to be void.
        static void writeFile (const juce::File& file, const juce::String& content)
        {
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (content));
        }

        // Searches all levels, hidden files included, so a copied sub-folder or a temporary
        // leftover shows up by name.
        juce::StringArray userFileNames() const
        {
            juce::StringArray names;

            for (const auto& file : userFolder().findChildFiles (juce::File::findFilesAndDirectories, true))
                names.add (file.getRelativePathFrom (userFolder()));

            names.sort (false);
            return names;
        }
    };
}

TEST_F (PresetFolders, ResolvingTheUserFolderCreatesNothingWithoutLegacyPresetsTheBrowserCreatesIt)
{
    EXPECT_EQ (editor->getUserPresetFolder(), userFolder());
    EXPECT_FALSE (userFolder().exists());

    // A legacy folder holding nothing that looks like a preset changes nothing either.
    writeFile (legacyFolder().getChildFile ("readme.txt"), "notes");
    legacyFolder().getChildFile ("folder.korvid").createDirectory();
    EXPECT_EQ (editor->getUserPresetFolder(), userFolder());
    EXPECT_FALSE (userFolder().exists());

    click (editor->loadPresetButton);
    EXPECT_EQ (editor->presetBrowser.presetFolder, userFolder());
    // Mode 2 is loading, and 1 further down is saving.
    EXPECT_EQ (editor->presetBrowser.mode, 2);
    EXPECT_TRUE (userFolder().isDirectory());

    editor->presetBrowser.close();
    click (editor->savePresetButton);
    EXPECT_EQ (editor->presetBrowser.presetFolder, userFolder());
    EXPECT_EQ (editor->presetBrowser.mode, 1);
}

TEST_F (PresetFolders, OpeningTheBrowserCopiesOnlyMissingLegacyPresetsAndNeverOverwrites)
{
    writeFile (legacyFolder().getChildFile ("a.korvid"), "legacy a");
    writeFile (legacyFolder().getChildFile ("b.korvid"), "legacy b");
    writeFile (legacyFolder().getChildFile ("notes.txt"), "not a preset");
    writeFile (legacyFolder().getChildFile ("older/c.korvid"), "in a sub-folder");
    legacyFolder().getChildFile ("folder.korvid").createDirectory();
    // Copying by reading a pipe that nobody writes to could block.
    ASSERT_EQ (mkfifo (legacyFolder().getChildFile ("pipe.korvid").getFullPathName().toRawUTF8(), 0600), 0);
    // These 1,048,577 characters are one byte more than 1 MiB, which is too large to be copied.
    writeFile (legacyFolder().getChildFile ("huge.korvid"), juce::String::repeatedString ("x", (1 << 20) + 1));
    writeFile (legacyFolder().getChildFile (".b_temp5e6f7a8b.korvid"), "half of an interrupted save");
    writeFile (userFolder().getChildFile ("a.korvid"), "user a");

    click (editor->loadPresetButton);

    // Only b.korvid is copied: a.korvid exists already, and the others fail by extension, place,
    // type, size or a leading dot.
    EXPECT_EQ (userFileNames(), juce::StringArray ({ "a.korvid", "b.korvid" }));
    EXPECT_EQ (userFolder().getChildFile ("a.korvid").loadFileAsString(), "user a");
    EXPECT_EQ (userFolder().getChildFile ("b.korvid").loadFileAsString(), "legacy b");
    EXPECT_EQ (legacyFolder().getChildFile ("b.korvid").loadFileAsString(), "legacy b") << "legacy files stay";

    // Every legacy preset has its copy now: the next opening copies nothing, not even a change.
    writeFile (legacyFolder().getChildFile ("b.korvid"), "legacy b, edited later");
    editor->presetBrowser.close();
    click (editor->savePresetButton);
    EXPECT_EQ (userFolder().getChildFile ("b.korvid").loadFileAsString(), "legacy b");
    EXPECT_EQ (userFileNames(), juce::StringArray ({ "a.korvid", "b.korvid" }));
}

TEST_F (PresetFolders, TheLegacyFolderIsNeverCopiedOntoItself)
{
    writeFile (legacyFolder().getChildFile ("a.korvid"), "legacy a");

    KorvidAudioProcessorEditor::copyLegacyPresets (legacyFolder());
    // Where the file system tells case apart, this path names a folder that does not exist. The
    // call must neither create it nor copy into it.
    KorvidAudioProcessorEditor::copyLegacyPresets (juce::File (legacyFolder().getFullPathName().toUpperCase()));

    EXPECT_EQ (legacyFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE (juce::File (legacyFolder().getFullPathName().toUpperCase()).exists());
}

TEST_F (PresetFolders, ACopyThatRunsOutOfRoomLeavesNothingAndIsMadeWholeNextTime)
{
    // 14 characters repeated 1000 times make 14,000 bytes, so the limit of 4096 stops the copy
    // part way.
    writeFile (legacyFolder().getChildFile ("a.korvid"), juce::String::repeatedString ("legacy preset ", 1000));

    {
        const FileSizeLimit fullDisk (4096);
        editor->getUserPresetFolder();
    }
    EXPECT_TRUE (userFileNames().isEmpty()) << userFileNames().joinIntoString (", ");

    // Since existing names are skipped, a cut-off file left by the first attempt would count as
    // present and never be completed.
    editor->getUserPresetFolder();
    EXPECT_EQ (userFileNames(), juce::StringArray ({ "a.korvid" }));
    EXPECT_TRUE (userFolder().getChildFile ("a.korvid").hasIdenticalContentTo (legacyFolder().getChildFile ("a.korvid")));
}
