/*
 * Checks the binary state blob that the processor hands to a host and takes back. A blob is a
 * four-byte magic number, a four-byte length, XML text and a closing zero byte, so it is 9 bytes
 * longer than its text. Most tests save a state, alter it as XML or as raw bytes, restore it and
 * then compare parameter values or the bytes of a second save. stateRestored and the undo history
 * show whether a restore was applied: an accepted blob sets the flag and empties the history, a
 * refused one touches neither.
 */
#include "processor/ExpectedParameters.h"
#include "processor/StateTextCheck.h"
#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace StateTest;

namespace
{
    // The test framework builds a new fixture for each test, so a test starts with a freshly
    // constructed processor.
    class StateBlob : public testing::Test
    {
    protected:
        std::unique_ptr<KorvidAudioProcessor> processor = std::make_unique<KorvidAudioProcessor>();

        // The header is little-endian on any machine, so the bytes are converted and not simply
        // cast. The caller must make sure that four bytes exist from the offset on.
        static juce::uint32 readUint32 (const juce::MemoryBlock& blob, size_t offset)
        {
            return juce::ByteOrder::littleEndianInt (static_cast<const char*> (blob.getData()) + offset);
        }
    };
}

TEST_F (StateBlob, FreshBlobIsBinaryXmlOfEveryParameterInHostOrder)
{
    const auto blob = saveState (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    // Stops the test before the size arithmetic below, where a blob shorter than 9 bytes would
    // make the unsigned subtraction wrap round.
    ASSERT_GT (blob.getSize(), 9u);
    // These four bytes are 0x21324356 stored low byte first.
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (readUint32 (blob, 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = xmlTextOf (blob);
    EXPECT_EQ (static_cast<size_t> (text.getNumBytesAsUTF8()), blob.getSize() - 9);   // no zero inside
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n\t"));

    auto xml = xmlOf (blob);
    ASSERT_NE (xml, nullptr);
    // The exact count also catches surplus entries, which the loop over the expected rows would
    // not notice.
    ASSERT_EQ (xml->getNumChildElements(), 247);

    for (const auto& row : ExpectedParameters::rows)
    {
        // The position in the XML has to equal the host index, so a reordered parameter fails here
        // even if its value is right.
        const auto* entry = xml->getChildElement (row.index);
        ASSERT_NE (entry, nullptr);
        EXPECT_TRUE (entry->hasTagName ("PARAM"));
        EXPECT_EQ (entry->getStringAttribute ("id"), juce::String (row.id)) << "host index " << row.index;
        // The comparison is exact: the decimal text must carry enough digits to give back the same
        // float.
        EXPECT_EQ (static_cast<float> (entry->getDoubleAttribute ("value")), rawValue (*processor, row.id)) << row.id;
    }
}

TEST_F (StateBlob, SaveRestoreSaveGivesTheSameBytes)
{
    for (const juce::int64 seed : { 1, 17, 40, 333, 9001 })
    {
        SCOPED_TRACE (seed);
        scatterParameters (*processor, seed);
        // This property belongs to no parameter. It sits on the root of the tree, so it shows that
        // the whole tree travels and not just the values.
        processor->parameters.state.setProperty ("uiWidth", 1180, nullptr);
        const auto first = saveState (*processor);

        // Into a fresh instance, as a host reopening a project, and back into the same instance.
        auto other = std::make_unique<KorvidAudioProcessor>();
        restoreState (*other, first);
        EXPECT_EQ (saveState (*other), first);

        restoreState (*processor, first);
        EXPECT_EQ (saveState (*processor), first);

        // Equal blobs show that the trees agree; this shows that the live parameter values agree
        // as well.
        for (const auto& row : ExpectedParameters::rows)
            EXPECT_EQ (rawValue (*other, row.id), rawValue (*processor, row.id)) << row.id;

        EXPECT_TRUE (other->stateRestored.load());
    }
}

TEST_F (StateBlob, SavingReplacesWhateverTheBlockHeld)
{
    // Leftover old bytes, or a blob appended to them, would make the comparison fail.
    juce::MemoryBlock blob (100000, true);
    blob.fillWith (0xab);
    processor->getStateInformation (blob);

    EXPECT_EQ (blob, saveState (*processor));
}

TEST_F (StateBlob, RestoredTreeKeepsItsOrderAndUnknownEntries)
{
    scatterParameters (*processor, 5);
    auto xml = xmlOf (saveState (*processor));

    // Reverse the entries, then add what a newer version or the editor might have written.
    std::vector<juce::XmlElement*> entries;
    // Passing false detaches the element without deleting it, so between the two loops the vector
    // holds the only pointers to the entries.
    while (auto* first = xml->getFirstChildElement())
    {
        xml->removeChildElement (first, false);
        entries.push_back (first);
    }
    // addChildElement appends and takes ownership again, so walking backwards puts the last entry
    // first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        xml->addChildElement (*entry);

    xml->setAttribute ("uiWidth", 1180);
    xml->setAttribute ("uiHeight", 760);
    xml->setAttribute ("uiSizeVersion", 2);
    // The raw pointer is handed over by insertChildElement below, after which the XML tree deletes
    // it.
    auto* unknown = new juce::XmlElement ("PARAM");
    unknown->setAttribute ("id", "fromAFutureVersion");
    unknown->setAttribute ("value", "3");
    xml->insertChildElement (unknown, 10);
    auto* other = xml->createNewChildElement ("EXTRA");
    other->setAttribute ("note", "kept");
    other->createNewChildElement ("INNER");

    const auto blob = blobOf (*xml);
    auto restored = std::make_unique<KorvidAudioProcessor>();
    restoreState (*restored, blob);

    // Byte equality covers the reversed order, the position of the unknown entry and the nested
    // element all at once.
    EXPECT_EQ (saveState (*restored), blob);
    // Entries are matched by their id, so the reversed order must not move a value to another
    // parameter.
    EXPECT_EQ (rawValue (*restored, "delayL"), rawValue (*processor, "delayL"));
}

TEST_F (StateBlob, RestoreMendsEntriesItCannotUse)
{
    using Edit = std::function<void (juce::XmlElement&)>;

    // The returned edit keeps the two pointers, not copies of the text, so it has to be given
    // string literals. The id must exist in the XML, as the entry found is used unchecked.
    const auto setValue = [] (const char* id, const char* value) -> Edit
    {
        return [=] (juce::XmlElement& xml) { xml.getChildByAttribute ("id", id)->setAttribute ("value", value); };
    };

    // id names the parameter to look at after the restore, and expected is its value then. Text
    // that is not a finite number keeps the current value, while 1e39, finite as a double but
    // beyond the largest float, is clamped to the end of the range.
    struct Case { const char* name; Edit edit; const char* id; float expected; };
    const Case cases[] = {
        // The current values before each restore are delayL 1000 and feedbackL 0.3; the blob
        // comes from a fresh instance (delayL 437.5, feedbackL 0.46).
        { "root in lower case", [] (juce::XmlElement& xml) { xml.setTagName ("parameters"); }, "delayL", 437.5f },
        { "missing entry keeps the current value",
          [] (juce::XmlElement& xml) { xml.removeChildElement (xml.getChildByAttribute ("id", "delayL"), true); },
          "delayL", 1000.0f },
        { "entry without a value takes the default",
          [] (juce::XmlElement& xml) { xml.getChildByAttribute ("id", "delayL")->removeAttribute ("value"); },
          "delayL", 437.5f },
        { "value above the range", setValue ("feedbackL", "2.0"), "feedbackL", 0.985f },
        { "value below the range", setValue ("feedbackL", "-1"), "feedbackL", 0.0f },
        { "value between steps", setValue ("gateRepeats", "7.6"), "gateRepeats", 8.0f },
        { "nan", setValue ("delayL", "nan"), "delayL", 1000.0f },
        { "inf", setValue ("delayL", "inf"), "delayL", 1000.0f },
        { "-inf", setValue ("delayL", "-inf"), "delayL", 1000.0f },
        { "beyond float range", setValue ("delayL", "1e39"), "delayL", 8000.0f },
        { "beyond float range, negative", setValue ("delayL", "-1e39"), "delayL", 0.05f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto xml = xmlOf (saveState (*std::make_unique<KorvidAudioProcessor>()));
        c.edit (*xml);

        auto target = std::make_unique<KorvidAudioProcessor>();
        // Both values differ from those in the blob, so keeping the current value, taking the
        // blob's and falling back to the default can be told apart.
        target->setParameterValue ("delayL", 1000.0f);
        target->setParameterValue ("feedbackL", 0.3f);
        // Gives the history something to undo, so that finding it empty later shows that the
        // restore cleared it.
        makeUndoableChange (*target);

        restoreState (*target, blobOf (*xml));
        EXPECT_FLOAT_EQ (rawValue (*target, c.id), c.expected);
        EXPECT_TRUE (target->stateRestored.load());

        // The parameter's value, not the entry as it came in, is what the next save carries.
        const auto resaved = saveState (*target);
        EXPECT_TRUE (xmlTextOf (resaved).contains ("<PARAMETERS>"));
        auto reopened = std::make_unique<KorvidAudioProcessor>();
        // 1.0 is not expected in any case, so a match below can only come from the saved blob.
        reopened->setParameterValue (c.id, 1.0f);
        restoreState (*reopened, resaved);
        EXPECT_FLOAT_EQ (rawValue (*reopened, c.id), c.expected);

        // Nothing the restore did is left to undo, also once the tree has caught up.
        target->parameters.copyState();
        EXPECT_FALSE (target->undoManager.canUndo());
        EXPECT_FALSE (target->performUndo());
    }
}

TEST_F (StateBlob, RefusedBlobsChangeNothing)
{
    // The valid blob carries 1000 while the processor goes on to 1500, so a refused blob that was
    // applied after all would show up as a changed value.
    processor->setParameterValue ("delayL", 1000.0f);
    const auto valid = saveState (*processor);
    processor->setParameterValue ("delayL", 1500.0f);
    makeUndoableChange (*processor);

    // Builds a blob with a freely chosen magic and length, which need not fit the text. writeInt
    // stores the low byte first, as the header requires.
    const auto withHeader = [] (juce::uint32 magic, juce::uint32 length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (static_cast<int> (magic));
        out.writeInt (static_cast<int> (length));
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    };
    const auto validText = xmlTextOf (valid);
    const auto validLength = static_cast<juce::uint32> (valid.getSize() - 9);

    // Under 1 MiB, yet deep enough to overflow the stack of a recursive XML reader.
    const auto deeplyNested = "<PARAMETERS>" + juce::String::repeatedString ("<a>", 300000);

    struct Case { const char* name; juce::MemoryBlock blob; };
    // The truncated case keeps its full length field, but a length beyond the data is not refused
    // as such, as a later test shows; it is the cut-off XML that has to be turned down. The nested
    // text has 12 + 3 * 300000 = 900012 characters, below the 1048576 of 1 MiB.
    const Case cases[] = {
        { "nothing", {} },
        { "header only", juce::MemoryBlock (valid.getData(), 8) },
        { "wrong magic", withHeader (0x21324357, validLength, validText) },
        { "zero length", withHeader (0x21324356, 0, validText) },
        { "negative length", withHeader (0x21324356, 0x80000000u, validText) },
        { "not XML", withHeader (0x21324356, 12, "not xml text") },
        { "truncated XML", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "another root", withHeader (0x21324356, 20, "<STATE value=\"1\"/>  ") },
        { "root of another name that starts alike", withHeader (0x21324356, 15, "<PARAMETERSX/>") },
        { "elements nested 300000 deep",
          withHeader (0x21324356, static_cast<juce::uint32> (deeplyNested.length()), deeplyNested) },
    };

    // All cases share one processor, so a flag set or a history cleared by one blob would also
    // fail the cases after it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor->setStateInformation (c.blob.getData(), static_cast<int> (c.blob.getSize()));
        EXPECT_FLOAT_EQ (rawValue (*processor, "delayL"), 1500.0f);
        EXPECT_FALSE (processor->stateRestored.load());
        EXPECT_TRUE (processor->undoManager.canUndo());
    }
}

TEST_F (StateBlob, ElementsWrittenWithClosingTagsAreAccepted)
{
    // Another XML writer may close every element with its own tag, and attribute values may
    // hold '>' and '/': neither makes the state deep.
    processor->setParameterValue ("delayL", 1234.0f);
    // Entries of a fresh state are all childless PARAM elements, so this one closing tag fits
    // wherever the short form stood.
    auto text = xmlTextOf (saveState (*processor)).replace ("/>", "></PARAM>")
                                                  .replace ("<PARAMETERS>", "<PARAMETERS note=\"a/b > c\">");
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The text has grown, so its length is measured anew; the old one would cut off the end of the
    // XML.
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out << text;
    out.writeByte (0);

    auto target = std::make_unique<KorvidAudioProcessor>();
    restoreState (*target, out.getMemoryBlock());
    EXPECT_FLOAT_EQ (rawValue (*target, "delayL"), 1234.0f);
    EXPECT_TRUE (target->stateRestored.load());
}

TEST_F (StateBlob, LengthBeyondTheDataReadsOnlyTheBytesPresent)
{
    processor->setParameterValue ("delayL", 1000.0f);
    auto blob = saveState (*processor);
    // The true length is the blob size minus 9, so this claims 4105 bytes too many. The swap keeps
    // the stored field little-endian.
    const auto claimed = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (blob.getSize() + 4096));
    blob.copyFrom (&claimed, 4, sizeof (claimed));

    auto target = std::make_unique<KorvidAudioProcessor>();
    restoreState (*target, blob);
    // A fresh processor has 437.5 here, so 1000 shows that the state was read in spite of the
    // wrong length.
    EXPECT_FLOAT_EQ (rawValue (*target, "delayL"), 1000.0f);
}

TEST_F (StateBlob, TextTheWriterEscapesRestoresByteForByte)
{
    // A newer version's note on the root and in a child: the writer turns quotes, angle brackets,
    // ampersands, control and non-ASCII characters into references, up to as many as a restore
    // accepts.
    const auto note = juce::String::fromUTF8 ("\"Echo\" <dub> & \xc3\xa7\x61 \xe2\x82\xac\t\n^`");
    // The note holds 11 characters that need a reference: two quotes, two angle brackets, the
    // ampersand, two non-ASCII letters or signs, tab, line feed, caret and backtick. Its letter a
    // is written as \x61 because a plain a would be read as part of the hex escape before it.
    processor->parameters.state.setProperty ("note", note, nullptr);
    juce::ValueTree child ("EXTRA");
    // Each of these characters is escaped too, so together with the 11 in the note the state holds
    // exactly maxEscapedCharacters, the most a restore accepts. Changing the note means changing
    // the 11.
    child.setProperty ("text", juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), StateTextCheck::maxEscapedCharacters - 11), nullptr);
    processor->parameters.state.appendChild (child, nullptr);

    const auto saved = saveState (*processor);
    ASSERT_TRUE (xmlTextOf (saved).contains ("note=\"&quot;Echo&quot; &lt;dub&gt; &amp; &#231;a &#8364;&#9;&#10;&#94;&#96;\""));

    auto restored = std::make_unique<KorvidAudioProcessor>();
    restoreState (*restored, saved);
    EXPECT_TRUE (restored->stateRestored.load());
    // Equal bytes show that the references are written the same way again, and the line below that
    // they were decoded to the original characters in between.
    EXPECT_EQ (saveState (*restored), saved);
    EXPECT_EQ (restored->parameters.state["note"].toString(), note);
}
