#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/stat.h>
#endif

using namespace StateTest;

namespace
{
    class PresetFiles : public testing::Test
    {
    protected:
        juce::TemporaryFile folder;
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
        void TearDown() override { folder.getFile().deleteRecursively(); }

        juce::File fileNamed (const juce::String& name) const { return folder.getFile().getChildFile (name); }

        juce::File fileHolding (const juce::String& name, const juce::MemoryBlock& content) const
        {
            auto file = fileNamed (name);
            if (content.isEmpty())
                EXPECT_TRUE (file.create());
            else
                EXPECT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
            return file;
        }
    };
}

TEST_F (PresetFiles, SaveThenLoadReproducesTheState)
{
    scatterParameters (*processor, 99);
    const auto saved = saveState (*processor);
    const auto file = fileNamed ("Scattered.korvid");

    ASSERT_TRUE (processor->savePresetFile (file));
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (file.loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, saved);   // the file is the blob and nothing else

    auto other = std::make_unique<KorvidAudioProcessor>();
    makeUndoableChange (*other);
    ASSERT_TRUE (other->loadPresetFile (file));

    EXPECT_EQ (saveState (*other), saved);
    EXPECT_TRUE (other->stateRestored.load());
    EXPECT_FALSE (other->undoManager.canUndo());
}

TEST_F (PresetFiles, SavingOverAPresetReplacesItWhole)
{
    const auto file = fileHolding ("Old.korvid", juce::MemoryBlock (50000, true));
    ASSERT_TRUE (processor->savePresetFile (file));
    EXPECT_EQ (file.getSize(), static_cast<juce::int64> (saveState (*processor).getSize()));
}

TEST_F (PresetFiles, SavingWhereNoFileCanBeWrittenFails)
{
    const auto notAFolder = fileHolding ("plain", juce::MemoryBlock (10, true));
    EXPECT_FALSE (processor->savePresetFile (notAFolder.getChildFile ("Preset.korvid")));
}

TEST_F (PresetFiles, LoadRefusesWhatIsNotOneOfItsPresets)
{
    processor->setParameterValue ("delayL", 1500.0f);
    const auto valid = saveState (*processor);
    processor->setParameterValue ("delayL", 1000.0f);
    makeUndoableChange (*processor);

    // A valid blob followed by padding: the blob's length field makes it parse, so only the
    // size limit keeps such a file out.
    juce::MemoryBlock oversized (valid);
    oversized.setSize ((1u << 20) + 1, true);

    juce::MemoryBlock otherRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("STATE"), otherRoot);

    struct Case { const char* name; juce::File file; };
    std::vector<Case> cases = {
        { "missing file", fileNamed ("Missing.korvid") },
        { "folder", folder.getFile() },
        { "empty file", fileHolding ("Empty.korvid", {}) },
        { "text file", fileHolding ("Text.korvid", juce::MemoryBlock ("hello preset", 12)) },
        { "blob of another state", fileHolding ("Other.korvid", otherRoot) },
        { "larger than 1 MiB", fileHolding ("Huge.korvid", oversized) },
    };

   #if JUCE_LINUX || JUCE_MAC
    // Reading a FIFO would block until a writer came along.
    const auto fifo = fileNamed ("Fifo.korvid");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ "FIFO", fifo });

    // The size of a device reads as 0, so only the regular-file check keeps this one out.
    const auto endlessLink = fileNamed ("Endless.korvid");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endlessLink, false));
    cases.push_back ({ "link to /dev/zero", endlessLink });
   #endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (processor->loadPresetFile (c.file));
        EXPECT_FLOAT_EQ (rawValue (*processor, "delayL"), 1000.0f);
        EXPECT_FALSE (processor->stateRestored.load());
        EXPECT_TRUE (processor->undoManager.canUndo());
    }
}

TEST_F (PresetFiles, LoadAcceptsAPresetPaddedToExactly1MiB)
{
    processor->setParameterValue ("delayL", 1500.0f);
    juce::MemoryBlock padded (saveState (*processor));
    padded.setSize (1u << 20, true);

    auto other = std::make_unique<KorvidAudioProcessor>();
    EXPECT_TRUE (other->loadPresetFile (fileHolding ("Padded.korvid", padded)));
    EXPECT_FLOAT_EQ (rawValue (*other, "delayL"), 1500.0f);
}
