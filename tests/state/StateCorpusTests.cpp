#include "processor/ExpectedParameters.h"
#include "state/StateCorpus.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace StateTest;

namespace
{
    // The values a restore's target holds before the restore: what entries that count as
    // missing keep.
    const std::pair<const char*, float> currentValues[] = {
        { "delayL", 1000.0f }, { "feedbackL", 0.3f }, { "mixL", 0.2f }, { "mixR", 0.7f }, { "toneL", 0.25f }, { "toneR", -0.25f },
    };

    // A processor holding the current values above, with something to undo.
    std::unique_ptr<KorvidAudioProcessor> restoreTarget()
    {
        auto processor = std::make_unique<KorvidAudioProcessor>();
        makeUndoableChange (*processor);

        for (const auto& [id, value] : currentValues)
            processor->setParameterValue (id, value);

        processor->parameters.copyState();
        return processor;
    }

    void restoreGuarded (KorvidAudioProcessor& processor, const StateCorpus::Case& c)
    {
        const StateCorpus::HangGuard guard ("restoring " + c.name, StateCorpus::restoreSeconds);
        restoreState (processor, c.blob);
    }

    bool loadGuarded (KorvidAudioProcessor& processor, const StateCorpus::Case& c, const juce::File& file)
    {
        EXPECT_TRUE (file.replaceWithData (c.blob.getData(), c.blob.getSize()));
        const StateCorpus::HangGuard guard ("loading " + c.name + " as a preset", StateCorpus::restoreSeconds);
        return processor.loadPresetFile (file);
    }

    // A clean state: every parameter once, as a "PARAM" entry holding the value it plays.
    void expectEveryParameterSavedOnceAsItPlays (KorvidAudioProcessor& processor, const juce::MemoryBlock& saved)
    {
        const auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr);
        std::map<juce::String, int> entries;

        for (const auto* entry : xml->getChildIterator())
        {
            // The framework's tag name test ignores letter case; an entry's type does not.
            const auto id = entry->getStringAttribute ("id");
            if (entry->getTagName() != "PARAM" || processor.parameters.getParameter (id) == nullptr)
                continue;

            ++entries[id];
            EXPECT_EQ (static_cast<float> (entry->getDoubleAttribute ("value")), rawValue (processor, id)) << id;
        }

        for (const auto& row : ExpectedParameters::rows)
            EXPECT_EQ (entries[row.id], 1) << row.id;
    }
}

TEST (StateCorpus, RefusedStatesChangeNothingRestoredOrLoadedAsAPreset)
{
    const auto cases = StateCorpus::refusedCases();

    const juce::TemporaryFile preset (".korvid");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto target = restoreTarget();
        const auto before = saveState (*target);

        restoreGuarded (*target, c);
        EXPECT_FALSE (loadGuarded (*target, c, preset.getFile()));

        EXPECT_EQ (saveState (*target), before);
        EXPECT_FALSE (target->stateRestored.load());
        EXPECT_TRUE (target->undoManager.canUndo());
    }
}

TEST (StateCorpus, AcceptedStatesLeaveACleanStateThatSavesRestoresAndSavesAgainIdentically)
{
    const auto cases = StateCorpus::casesIn ("accepted");
    ASSERT_FALSE (cases.empty());
    const juce::TemporaryFile preset (".korvid");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto target = restoreTarget();
        restoreGuarded (*target, c);
        EXPECT_TRUE (target->stateRestored.load());

        const auto saved = saveState (*target);
        expectEveryParameterSavedOnceAsItPlays (*target, saved);

        auto reopened = std::make_unique<KorvidAudioProcessor>();
        restoreState (*reopened, saved);
        EXPECT_EQ (saveState (*reopened), saved);

        restoreState (*target, saved);
        EXPECT_EQ (saveState (*target), saved);

        // A preset file holding the case gives the same state.
        auto loaded = restoreTarget();
        EXPECT_TRUE (loadGuarded (*loaded, c, preset.getFile()));
        EXPECT_EQ (saveState (*loaded), saved);
    }
}

TEST (StateCorpus, AcceptedStatesPlayWhatTheirEntriesSayAndKeepWhatTheyDoNotKnow)
{
    struct Expected
    {
        const char* file;
        std::vector<std::pair<const char*, float>> values;
        std::vector<const char*> savedTexts;
        std::vector<const char*> absentTexts;
    };

    const Expected cases[] = {
        // The first entry for a parameter counts; the others are dropped.
        { "entry-given-twice.xml", { { "mixL", 0.9f }, { "delayL", 1234.5f } }, {}, {} },
        { "values-out-of-range.xml",
          { { "feedbackL", 0.0f }, { "delayL", 8000.0f }, { "mixR", 1.0f }, { "gateRepeats", 8.0f }, { "outputLevel", -60.0f },
            { "toneL", 0.0f } },
          { "<PARAM id=\"feedbackL\" value=\"0.0\"/>", "<PARAM id=\"mixR\" value=\"1.0\"/>", "<PARAM id=\"toneL\" value=\"0.0\"/>" }, {} },
        // A value that is no number counts as a missing entry: the current value stays.
        { "values-that-are-no-numbers.xml",
          { { "delayL", 1000.0f }, { "feedbackL", 0.3f }, { "mixL", 0.2f }, { "mixR", 0.7f }, { "toneL", 0.25f }, { "toneR", -0.25f } },
          {}, {} },
        { "entry-without-a-value.xml", { { "delayL", 437.5f }, { "feedbackL", 0.46f } },
          { "note=\"kept\"" }, {} },
        // An element of another type naming a parameter is no entry: mixR keeps its value. An
        // entry's tag, like the root's, may come in another letter case.
        { "unknown-children-and-attributes.xml", { { "mixL", 0.9f }, { "mixR", 0.7f }, { "feedbackL", 0.9f } },
          { "<PARAMETERS uiWidth=\"1180\" uiHeight=\"760\" uiSizeVersion=\"4\" fromANewerVersion=\"kept\">"
            "<PARAM id=\"mixL\" value=\"0.8999999761581421\"/><PARAM id=\"fromANewerVersion\" value=\"3\"/>"
            "<EXTRA note=\"a/b &gt; c\"><INNER/></EXTRA><EXTRA id=\"mixR\" value=\"0.1\"/><PARAM id=\"feedbackL\" value=\"0.8999999761581421\"/>" }, {} },
        // What the writer escapes, as it escapes it.
        { "escaped-characters-at-the-limit.xml", { { "mixL", 0.9f } },
          { "<EXTRA note=\"&amp;&lt;&gt;&quot;'&#233;&#128512;&#9;&#10;&#13; &#233;&#8364;&#128512;&gt;&quot;&#94;&#96;&#9;&amp;" },
          {} },
        // Kept as text: never decoded as binary data of the size written in front.
        { "attributes-named-like-binary-data.xml", { { "mixL", 0.9f } },
          { "<PARAMETERS base64:note=\"-1.AAAA\">", "<EXTRA base64:data=\"2000000000.AAAA\" base64:small=\"3.wXn3F\"/>" }, {} },
        // The editor's size is kept as integers; one that is no number is dropped.
        { "editor-size-beyond-reach.xml", { { "mixL", 0.9f } },
          { "<PARAMETERS uiWidth=\"2147483647\" uiSizeVersion=\"4\">" }, { "uiHeight" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto file = StateCorpus::folder ("accepted").getChildFile (c.file);
        ASSERT_TRUE (file.existsAsFile());

        auto target = restoreTarget();
        restoreGuarded (*target, StateCorpus::caseFrom (file));

        for (const auto& [id, value] : c.values)
            EXPECT_FLOAT_EQ (rawValue (*target, id), value) << id;

        const auto savedText = xmlTextOf (saveState (*target));
        for (const auto* text : c.savedTexts)
            EXPECT_TRUE (savedText.contains (text)) << text;
        for (const auto* text : c.absentTexts)
            EXPECT_FALSE (savedText.contains (text)) << text;
    }
}
