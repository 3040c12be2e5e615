/*
 * Checks how the editor remembers its window size in two places: properties on the processor's
 * state tree, and a settings file shared by new instances. Tests prepare one or both stores, open
 * an editor and compare its size; others resize an open editor and read the stores back. The order
 * of precedence is the state tree, then the file, then the default of 1540 x 1000, and a store
 * counts only if its size version is 4. The last test lets a second thread save and restore the
 * state while the window changes size.
 */
#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

using namespace EditorTesting;

namespace
{
    // Every editor here is built inside a temporary home, where the settings file lives.
    struct WindowSizeStore : public ::testing::Test
    {
        // GoogleTest builds a new fixture for each test, so no test sees a settings file left by
        // another.
        TemporaryHome home;

        juce::File settingsFile() const { return home.path().getChildFile ("Ombrastel").getChildFile ("Korvid.settings"); }

        // Gives null when the file is missing or is not valid XML, so callers check the pointer
        // before they use it.
        std::unique_ptr<juce::XmlElement> settingsXml() const { return juce::parseXML (settingsFile()); }

        // Writes the layout of a juce::PropertiesFile by hand: a PROPERTIES element with one VALUE
        // child per key. A width of 1400 becomes a child with name "editorWidth" and val "1400".
        // This sets up the file without an editor having to run first.
        void writeSettings (int width, int height, int version)
        {
            juce::XmlElement xml ("PROPERTIES");

            for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int>> {
                     { "editorWidth", width }, { "editorHeight", height }, { "editorSizeVersion", version } })
            {
                auto* entry = xml.createNewChildElement ("VALUE");
                entry->setAttribute ("name", key);
                entry->setAttribute ("val", value);
            }

            settingsFile().getParentDirectory().createDirectory();
            ASSERT_TRUE (xml.writeTo (settingsFile()));
        }

        static juce::String settingsValue (const juce::XmlElement& xml, const char* key)
        {
            for (auto* entry : xml.getChildWithTagNameIterator ("VALUE"))
                if (entry->getStringAttribute ("name") == key)
                    return entry->getStringAttribute ("val");

            return {};
        }

        // Writes the properties straight to the tree, so no editor is involved and the settings
        // file stays as it is. The null undo manager keeps the change out of the undo history.
        static void setTreeSize (KorvidAudioProcessor& processor, int width, int height, int version)
        {
            processor.parameters.state.setProperty ("uiWidth", width, nullptr);
            processor.parameters.state.setProperty ("uiHeight", height, nullptr);
            processor.parameters.state.setProperty ("uiSizeVersion", version, nullptr);
        }

        // The size a new editor on this processor opens at.
        static juce::Point<int> openingSize (KorvidAudioProcessor& processor)
        {
            // The editor is destroyed on return, so whatever closing it might store has also
            // happened when the caller looks.
            KorvidAudioProcessorEditor editor (processor);
            return { editor.getWidth(), editor.getHeight() };
        }
    };
}

TEST_F (WindowSizeStore, FirstStartOpensAtTheDefaultAndAUserResizeFillsBothStores)
{
    auto processor = std::make_unique<KorvidAudioProcessor>();
    {
        KorvidAudioProcessorEditor editor (*processor);
        EXPECT_EQ (editor.getWidth(), 1540);
        EXPECT_EQ (editor.getHeight(), 1000);
        EXPECT_FALSE (processor->parameters.state.hasProperty ("uiWidth")) << "opening stores nothing";

        // Both numbers lie within the limits of 1300 to 1800 by 960 to 1200, so they are stored
        // unchanged.
        editor.setSize (1600, 1050);

        const auto& tree = processor->parameters.state;
        EXPECT_EQ (static_cast<int> (tree["uiWidth"]), 1600);
        EXPECT_EQ (static_cast<int> (tree["uiHeight"]), 1050);
        EXPECT_EQ (static_cast<int> (tree["uiSizeVersion"]), 4);
        EXPECT_FALSE (processor->undoManager.canUndo()) << "the size never enters the undo history";

        auto xml = settingsXml();   // written at once, not after the file's usual delay
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (settingsValue (*xml, "editorWidth"), "1600");
        EXPECT_EQ (settingsValue (*xml, "editorHeight"), "1050");
        EXPECT_EQ (settingsValue (*xml, "editorSizeVersion"), "4");
    }

    // A new instance without a stored state takes the settings file's size.
    auto another = std::make_unique<KorvidAudioProcessor>();
    EXPECT_EQ (openingSize (*another), juce::Point<int> (1600, 1050));
}

TEST_F (WindowSizeStore, AnEditorClosedAtItsOpeningSizeStoresNothing)
{
    auto processor = std::make_unique<KorvidAudioProcessor>();
    openingSize (*processor);

    EXPECT_FALSE (settingsFile().exists());
    EXPECT_FALSE (processor->parameters.state.hasProperty ("uiSizeVersion"));
}

TEST_F (WindowSizeStore, TheStateSizeWinsOverTheSettingsFileOnlyWithItsVersionAndWithinTheLimits)
{
    // A treeVersion of 0 means that the state holds no size at all. Width and height are limited
    // separately: 2500 x 500 becomes 1800 x 960, and 1000 x 5000 becomes 1300 x 1200. A state with
    // version 3 is passed over, which leaves the file's 1400 x 1150 or, without a file, the
    // default.
    struct Case { bool fileStored; int treeWidth, treeHeight, treeVersion; juce::Point<int> expected; };

    for (const auto& c : { Case { true, 1700, 1100, 4, { 1700, 1100 } },
                           Case { true, 1700, 1100, 3, { 1400, 1150 } },
                           Case { true, 0, 0, 0, { 1400, 1150 } },
                           Case { false, 2500, 500, 4, { 1800, 960 } },
                           Case { false, 1000, 5000, 4, { 1300, 1200 } },
                           Case { false, 1700, 1100, 3, { 1540, 1000 } } })
    {
        // The cases share one home, so a file from an earlier case would otherwise supply the size
        // in those that expect none.
        settingsFile().deleteFile();

        if (c.fileStored)
            writeSettings (1400, 1150, 4);

        auto processor = std::make_unique<KorvidAudioProcessor>();

        if (c.treeVersion != 0)
            setTreeSize (*processor, c.treeWidth, c.treeHeight, c.treeVersion);

        EXPECT_EQ (openingSize (*processor), c.expected)
            << "file " << c.fileStored << ", state " << c.treeWidth << " x " << c.treeHeight << " v" << c.treeVersion;
    }
}

TEST_F (WindowSizeStore, ASettingsFileWithAnotherVersionOrOutOfRangeValuesIsIgnoredOrClamped)
{
    struct Case { int width, height, version; juce::Point<int> expected; };

    for (const auto& c : { Case { 1400, 1150, 3, { 1540, 1000 } },
                           Case { 900, 2000, 4, { 1300, 1200 } },
                           Case { 5000, 100, 4, { 1800, 960 } } })
    {
        // Replaces the previous case's file, so nothing has to be deleted between cases. Another
        // version discards the size altogether, while the right version with bad numbers still
        // counts after clamping.
        writeSettings (c.width, c.height, c.version);
        auto processor = std::make_unique<KorvidAudioProcessor>();
        EXPECT_EQ (openingSize (*processor), c.expected) << c.width << " x " << c.height << " v" << c.version;
    }

    settingsFile().replaceWithText ("not a settings file");
    auto processor = std::make_unique<KorvidAudioProcessor>();
    EXPECT_EQ (openingSize (*processor), juce::Point<int> (1540, 1000));
}

TEST_F (WindowSizeStore, TheSizeTravelsInTheStateBlobAndComesBackByteForByte)
{
    juce::MemoryBlock blob;
    {
        // The inner scope closes this editor and processor before the settings file is rewritten
        // below; only the blob carries the size onwards.
        auto processor = std::make_unique<KorvidAudioProcessor>();
        KorvidAudioProcessorEditor editor (*processor);
        editor.setSize (1700, 1100);
        processor->getStateInformation (blob);
    }

    // The resize above also wrote 1700 x 1100 to this file. Without other numbers here, the check
    // could not tell which store the size came from.
    writeSettings (1350, 980, 4);   // another size in the file: the project's wins

    auto restored = std::make_unique<KorvidAudioProcessor>();
    restored->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (openingSize (*restored), juce::Point<int> (1700, 1100));

    juce::MemoryBlock savedAgain;
    restored->getStateInformation (savedAgain);
    // An editor was opened and closed on the restored processor in between, so equality also shows
    // that this added nothing to the state.
    EXPECT_EQ (savedAgain, blob);
}

TEST_F (WindowSizeStore, AStateLoadedIntoAnOpenEditorResizesOnlyTheNextOne)
{
    juce::MemoryBlock blob;
    {
        auto source = std::make_unique<KorvidAudioProcessor>();
        // Gives the stored state a different timing mode, so that loading it makes the open editor
        // change its layout.
        source->setParameterValue ("timingMode", 1.0f);
        setTreeSize (*source, 1700, 1100, 4);
        source->getStateInformation (blob);
    }

    auto processor = std::make_unique<KorvidAudioProcessor>();
    {
        KorvidAudioProcessorEditor editor (*processor);
        // Puts 1450 x 990 into both stores; the restore that follows replaces only the copy in the
        // state.
        editor.setSize (1450, 990);

        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        pumpMessages (200);   // the refresh lays the window out again for the restored SYNC

        // Proves that the new layout has really taken place. If it had not, the unchanged window
        // size would say nothing.
        ASSERT_TRUE (editor.syncDivLKnob.isVisible());
        EXPECT_EQ (editor.getWidth(), 1450);
        EXPECT_EQ (editor.getHeight(), 990);
    }

    // The layout pass at 1450 x 990 must not have been stored over the restored size, or this
    // editor would open at the old one.
    EXPECT_EQ (openingSize (*processor), juce::Point<int> (1700, 1100));
}

// A host saves and restores the state from its own thread while the user drags the window's
// corner: the two sides of the tree's root take turns, and every saved state stays readable.
TEST_F (WindowSizeStore, StateSavesAndRestoresOnAnotherThreadWhileTheWindowIsResized)
{
    auto processor = std::make_unique<KorvidAudioProcessor>();
    KorvidAudioProcessorEditor editor (*processor);
    std::atomic<bool> running { true };
    std::atomic<int> unreadableStates { 0 };

    // The thread only counts unreadable states; the verdict is left to the main thread after the
    // join.
    std::thread host ([&]
    {
        while (running.load())
        {
            juce::MemoryBlock blob;
            processor->getStateInformation (blob);

            if (juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize())) == nullptr)
                ++unreadableStates;

            processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        }
    });

    for (int step = 0; step < 1000; ++step)
    {
        // Widths run from 1300 to 1799 and heights from 960 to 1159, all inside the limits, so no
        // size gets clamped. The last step, 999, gives 1799 x 1159.
        editor.setSize (1300 + step % 500, 960 + step % 200);
        // Passing true makes the call return at once when no message is waiting, so the loop keeps
        // resizing while it still handles messages that are due.
        juce::dispatchNextMessageOnSystemQueue (true);
    }

    // Must come before the join, which would otherwise wait for ever. The pumping afterwards
    // delivers messages the thread may have left in the queue.
    running = false;
    host.join();
    pumpMessages (100);

    // A restore may bring back a size saved a moment earlier; either way the tree is whole.
    EXPECT_EQ (unreadableStates.load(), 0);
    const juce::ScopedLock treeLock (processor->stateTreeLock);
    const auto& tree = processor->parameters.state;
    // The tree holds one child per parameter, so a restore that lost or doubled children would
    // change this number.
    EXPECT_EQ (tree.getNumChildren(), processor->getParameters().size());
    EXPECT_EQ (static_cast<int> (tree["uiSizeVersion"]), 4);
    EXPECT_GE (static_cast<int> (tree["uiWidth"]), 1300);
    // 1799 is the largest width the loop sets, so any restored size must also be one that was
    // really used.
    EXPECT_LE (static_cast<int> (tree["uiWidth"]), 1799);
}
