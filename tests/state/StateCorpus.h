#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

// The state corpus in tests/state/data: small XML texts of states that a restore must refuse
// ("refused") or accept and leave clean ("accepted"), one case per file, named after what it
// holds. In a file, "\xHH" stands for the raw byte HH, so that invalid UTF-8 stays readable, and
// the final line break is not part of the text. Shared by the processor and the hosted tests.
namespace StateCorpus
{
    struct Case
    {
        juce::String name;
        juce::MemoryBlock blob;
    };

    inline juce::MemoryBlock bytesOfCorpusText (const juce::String& fileContent)
    {
        juce::MemoryOutputStream bytes;
        const auto text = fileContent.endsWithChar ('\n') ? fileContent.dropLastCharacters (1) : fileContent;
        const auto* c = text.toRawUTF8();

        while (*c != 0)
        {
            if (c[0] == '\\' && c[1] == 'x' && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c[2]) >= 0
                && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c[3]) >= 0)
            {
                bytes.writeByte ((char) juce::String (c + 2, 2).getHexValue32());
                c += 4;
            }
            else
            {
                bytes.writeByte (*c++);
            }
        }

        return bytes.getMemoryBlock();
    }

    // The state blob around a text: the magic, the text's length, the text and a zero byte.
    inline juce::MemoryBlock blobOfText (const juce::MemoryBlock& text)
    {
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt (static_cast<int> (text.getSize()));
        blob << text;
        blob.writeByte (0);
        return blob.getMemoryBlock();
    }

    inline juce::MemoryBlock blobOfText (const juce::String& text)
    {
        return blobOfText (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    inline juce::File folder (const char* subfolder)
    {
        return juce::File (KORVID_STATE_CORPUS_DIR).getChildFile (subfolder);
    }

    inline Case caseFrom (const juce::File& file)
    {
        return { file.getFileName(), blobOfText (bytesOfCorpusText (file.loadFileAsString())) };
    }

    inline std::vector<Case> casesIn (const char* subfolder)
    {
        auto files = folder (subfolder).findChildFiles (juce::File::findFiles, false, "*.xml");
        files.sort();

        std::vector<Case> cases;
        for (const auto& file : files)
            cases.push_back (caseFrom (file));
        return cases;
    }

    // The refused cases, and refused states too large to keep as files: nesting 200,000 deep,
    // enough to overflow the stack of a recursive reader, hidden from a count of tags by a quote
    // inside a comment, a CDATA section or a processing instruction.
    inline std::vector<Case> refusedCases()
    {
        auto cases = casesIn ("refused");
        const auto nesting = juce::String::repeatedString ("<a>", 200000) + "\"</PARAMETERS>";
        cases.push_back ({ "nesting 200000 deep behind a comment", blobOfText ("<PARAMETERS><!-- \" -->" + nesting) });
        cases.push_back ({ "nesting 200000 deep behind CDATA", blobOfText ("<PARAMETERS><![CDATA[\"]]>" + nesting) });
        cases.push_back ({ "nesting 200000 deep behind a processing instruction", blobOfText ("<PARAMETERS><?x \"?>" + nesting) });
        return cases;
    }

    // Ends the test program with a failure when the guarded scope has not finished in time, so
    // that a restore that hangs fails the suite at once instead of stalling it.
    class HangGuard
    {
    public:
        HangGuard (const juce::String& what, int seconds)
            : watchdog ([this, what, seconds]
              {
                  std::unique_lock<std::mutex> lock (mutex);
                  if (! finishedChanged.wait_for (lock, std::chrono::seconds (seconds), [this] { return finished; }))
                  {
                      std::cerr << "FAILED: " << what << " did not finish within " << seconds << " s" << std::endl;
                      std::_Exit (EXIT_FAILURE);
                  }
              })
        {
        }

        ~HangGuard()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                finished = true;
            }
            finishedChanged.notify_one();
            watchdog.join();
        }

    private:
        std::mutex mutex;
        std::condition_variable finishedChanged;
        bool finished = false;
        std::thread watchdog;   // last, so that it starts once the rest is there
    };

    constexpr int restoreSeconds = 20;
}
