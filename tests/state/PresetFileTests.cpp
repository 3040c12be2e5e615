#include "state/StateTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace StateTest;

namespace
{
    class PresetFiles : public testing::Test
    {
    protected:
        juce::TemporaryFile folder;
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
        void TearDown() override
        {
            chmod (folder.getFile().getFullPathName().toRawUTF8(), 0700);   // a test may have made it read-only
            folder.getFile().deleteRecursively();
        }

        juce::File fileNamed (const juce::String& name) const { return folder.getFile().getChildFile (name); }

        // Empty content takes the create branch because replaceWithData deletes the file when
        // given zero bytes. Failures use EXPECT, as ASSERT cannot be used in a function that
        // returns a value.
        juce::File fileHolding (const juce::String& name, const juce::MemoryBlock& content) const
        {
            auto file = fileNamed (name);
            if (content.isEmpty())
                EXPECT_TRUE (file.create());
            else
                EXPECT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
            return file;
        }

        // Everything in the folder, hidden files too, in alphabetical order.
        juce::String namesInFolder() const
        {
            juce::StringArray names;
            for (const auto& file : folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false))
                names.add (file.getFileName());
            names.sort (false);
            return names.joinIntoString (", ");
        }

        // A preset saved earlier, unlike the processor's current state.
        juce::File earlierPreset (const juce::String& name) const
        {
            KorvidAudioProcessor earlier;
            scatterParameters (earlier, 7);
            return fileHolding (name, saveState (earlier));
        }

        static juce::MemoryBlock contentOf (const juce::File& file)
        {
            juce::MemoryBlock content;
            EXPECT_TRUE (file.loadFileAsData (content));
            return content;
        }

        static mode_t permissionsOf (const juce::File& file)
        {
            struct stat info {};
            EXPECT_EQ (stat (file.getFullPathName().toRawUTF8(), &info), 0);
            return info.st_mode & 07777;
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
    EXPECT_EQ (namesInFolder(), "Scattered.korvid");
    // Readable by others as any file the framework writes, not private as a temporary file.
    EXPECT_EQ (permissionsOf (file), permissionsOf (fileHolding ("Framework.txt", saved)));

    auto other = std::make_unique<KorvidAudioProcessor>();
    makeUndoableChange (*other);
    ASSERT_TRUE (other->loadPresetFile (file));

    EXPECT_EQ (saveState (*other), saved);
    EXPECT_TRUE (other->stateRestored.load());
    EXPECT_FALSE (other->undoManager.canUndo());
}

TEST_F (PresetFiles, SavingOverAPresetReplacesItWhole)
{
    // Starts with 50000 zero bytes, so a save that only overwrote the front would leave old bytes
    // behind and the size would differ.
    const auto file = fileHolding ("Old.korvid", juce::MemoryBlock (50000, true));
    ASSERT_TRUE (processor->savePresetFile (file));
    EXPECT_EQ (file.getSize(), static_cast<juce::int64> (saveState (*processor).getSize()));
}

TEST_F (PresetFiles, SavingWhereNoFileCanBeWrittenFails)
{
    // A plain file stands where the parent folder should be, so the path below it cannot be
    // created.
    const auto notAFolder = fileHolding ("plain", juce::MemoryBlock (10, true));
    EXPECT_FALSE (processor->savePresetFile (notAFolder.getChildFile ("Preset.korvid")));
}

// A disk that fills up part way through the write, and one that has no room at all.
TEST_F (PresetFiles, AWriteThatFailsPartWayLeavesTheOldPresetByteForByteAndNothingBesideIt)
{
    const auto keep = earlierPreset ("Keep.korvid");
    const auto before = contentOf (keep);
    const auto blobSize = static_cast<rlim_t> (saveState (*processor).getSize());
    ASSERT_GT (blobSize, 4096u);

    for (const rlim_t limit : { rlim_t (0), rlim_t (1), rlim_t (4096), blobSize - 1 })
    {
        SCOPED_TRACE ("room for " + juce::String ((juce::int64) limit) + " bytes");
        {
            const FileSizeLimit fullDisk (limit);
            EXPECT_FALSE (processor->savePresetFile (keep));
            EXPECT_FALSE (processor->savePresetFile (fileNamed ("New.korvid")));
        }
        EXPECT_EQ (contentOf (keep), before);
        EXPECT_EQ (namesInFolder(), "Keep.korvid");
    }

    // Room for exactly the blob is enough.
    {
        const FileSizeLimit justEnough (blobSize);
        EXPECT_TRUE (processor->savePresetFile (keep));
    }
    EXPECT_EQ (contentOf (keep), saveState (*processor));
}

TEST_F (PresetFiles, SavingIntoAReadOnlyFolderFailsAndKeepsThePreset)
{
    const auto keep = earlierPreset ("Keep.korvid");
    const auto before = contentOf (keep);
    ASSERT_EQ (chmod (folder.getFile().getFullPathName().toRawUTF8(), 0555), 0);
    const WithoutPermissionOverride asAnyUser;   // root would write into the folder all the same

    if (fileNamed ("Probe").create().wasOk())
        GTEST_SKIP() << "this process may write into a read-only folder";

    EXPECT_FALSE (processor->savePresetFile (keep));
    EXPECT_FALSE (processor->savePresetFile (fileNamed ("New.korvid")));
    EXPECT_EQ (contentOf (keep), before);
    EXPECT_EQ (namesInFolder(), "Keep.korvid");
}

TEST_F (PresetFiles, AFolderUnderThePresetsNameIsRefusedAtOnceAndNeverRemoved)
{
    const auto emptyFolder = fileNamed ("Empty.korvid");
    const auto fullFolder = fileNamed ("Full.korvid");
    ASSERT_TRUE (emptyFolder.createDirectory());
    ASSERT_TRUE (fullFolder.createDirectory());
    fileHolding ("Full.korvid/inside.txt", juce::MemoryBlock ("kept", 4));

    for (const auto& target : { emptyFolder, fullFolder })
    {
        SCOPED_TRACE (target.getFileName());
        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (processor->savePresetFile (target));

        // The framework's move tried again five times, 100 ms apart, on the message thread.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 250.0);
        EXPECT_TRUE (target.isDirectory());
    }

    EXPECT_EQ (namesInFolder(), "Empty.korvid, Full.korvid");
    EXPECT_EQ (fullFolder.getChildFile ("inside.txt").loadFileAsString(), "kept");
}

// A file name may take up to 255 bytes, whatever script the name is in.
TEST_F (PresetFiles, NamesAsLongAsTheFileSystemAllowsSave)
{
    const juce::String longest[] = {
        juce::String::repeatedString ("a", 248),                                                   // 255 bytes
        juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe9\x9f\xb3")), 82),   // 253 bytes
    };

    for (const auto& name : longest)
    {
        const auto file = fileNamed (name + ".korvid");
        SCOPED_TRACE (file.getFileName().getNumBytesAsUTF8());
        ASSERT_TRUE (processor->savePresetFile (file));
        EXPECT_EQ (contentOf (file), saveState (*processor));
        EXPECT_TRUE (processor->loadPresetFile (file));
    }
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

    // Reading a FIFO would block until a writer came along.
    const auto fifo = fileNamed ("Fifo.korvid");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    cases.push_back ({ "FIFO", fifo });

    // The size of a device reads as 0, so only the regular-file check keeps this one out.
    const auto endlessLink = fileNamed ("Endless.korvid");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endlessLink, false));
    cases.push_back ({ "link to /dev/zero", endlessLink });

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
    // Exactly 1,048,576 bytes, so the limit is inclusive. The blob's length field still gives the
    // real text length, which keeps the zero padding out of the XML.
    padded.setSize (1u << 20, true);

    auto other = std::make_unique<KorvidAudioProcessor>();
    EXPECT_TRUE (other->loadPresetFile (fileHolding ("Padded.korvid", padded)));
    EXPECT_FLOAT_EQ (rawValue (*other, "delayL"), 1500.0f);
}

// A FIFO put in the preset's place between a check of the path and the opening would block the
// message thread until some writer came along. Here the two trade places all the time.
TEST_F (PresetFiles, LoadNeverWaitsForAFifoSwappedInWhileTheFileIsOpened)
{
    const auto target = fileHolding ("Swapped.korvid", juce::MemoryBlock ("not a preset", 12));
    const auto spare = fileNamed ("Spare");
    ASSERT_EQ (mkfifo (spare.getFullPathName().toRawUTF8(), 0600), 0);

    const auto swapPlaces = [&]
    {
        return renameat2 (AT_FDCWD, target.getFullPathName().toRawUTF8(),
                          AT_FDCWD, spare.getFullPathName().toRawUTF8(), RENAME_EXCHANGE) == 0;
    };

    if (! swapPlaces())
        GTEST_SKIP() << "this file system cannot swap two names in one rename";

    std::atomic<int> loadsDone { 0 };
    std::atomic<bool> stop { false }, finished { false };

    std::thread loader ([&]
    {
        for (int i = 0; i < 20000 && ! stop.load(); ++i)
        {
            processor->loadPresetFile (target);   // never a preset, so never applied
            ++loadsDone;
        }
        finished = true;
    });

    // A load that has not returned for two seconds waits in the FIFO's opening.
    bool loadWaited = false;
    auto lastCount = -1;
    auto lastProgress = juce::Time::getMillisecondCounter();

    while (! finished.load() && ! loadWaited)
    {
        swapPlaces();
        const auto count = loadsDone.load();
        const auto now = juce::Time::getMillisecondCounter();

        if (count != lastCount)
            std::tie (lastCount, lastProgress) = std::tuple (count, now);
        else
            loadWaited = now - lastProgress > 2000;
    }

    if (loadWaited)
    {
        // Opening the FIFO for writing releases the waiting load, so that the test can end.
        stop = true;
        for (const auto& name : { target, spare })
            if (const auto writer = open (name.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                close (writer);
    }

    loader.join();
    EXPECT_FALSE (loadWaited) << "a load waited for a writer of the FIFO after " << loadsDone.load() << " loads";
}
