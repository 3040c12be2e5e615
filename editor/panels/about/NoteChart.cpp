/*
 * Works out the chart's texts on demand and stores none of them. A row becomes a MIDI note, the
 * note a frequency, and the frequency's reciprocal the period. The tab-separated copy is assembled
 * from the same header and cell functions, so both forms agree.
 */
#include "NoteChart.h"

#include <cmath>

namespace NoteChart
{
    namespace
    {
        int midiNoteOfRow (int row)
        {
            return firstMidiNote + juce::jlimit (0, numRows - 1, row);
        }

        double frequencyOf (int midiNote)
        {
            // Note 69 is A4 and twelve notes double the frequency: note 45 gives 440 / 4 = 110 Hz.
            return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
        }

        // Fixed notation with trailing zeros kept: one more decimal place for small values, so
        // every cell shows about the same number of significant figures.
        juce::String withDecimals (double value, double moreDecimalsBelow)
        {
            // Frequencies change over at 100 and periods at 10: 65.4064 and 110.000 both have six
            // figures, 9.0909 and 15.289 both five.
            return juce::String (value, value < moreDecimalsBelow ? 4 : 3);
        }

        juce::String noteName (int midiNote)
        {
            static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
            // Octaves start at -1 for note 0, so note 69 takes names[9] and 69 / 12 - 1 = 4: A4.
            return juce::String (names[midiNote % 12]) + juce::String (midiNote / 12 - 1);
        }
    }

    juce::String columnHeader (int columnId)
    {
        switch (columnId)
        {
            case noteColumn:   return "NOTE";
            case hertzColumn:  return "Hz";
            case periodColumn: return "ms (one period)";
            default:           return {};
        }
    }

    juce::String cellText (int row, int columnId)
    {
        const int midiNote = midiNoteOfRow (row);
        const double hertz = frequencyOf (midiNote);

        switch (columnId)
        {
            case noteColumn:   return noteName (midiNote);
            case hertzColumn:  return withDecimals (hertz, 100.0) + " Hz";
            case periodColumn: return withDecimals (1000.0 / hertz, 10.0) + " ms";
            default:           return {};
        }
    }

    juce::String tableText()
    {
        const auto line = [] (const juce::String& note, const juce::String& hertz, const juce::String& period)
        {
            return note + "\t" + hertz + "\t" + period + "\n";
        };

        juce::String text = line (columnHeader (noteColumn), columnHeader (hertzColumn), columnHeader (periodColumn));

        for (int row = 0; row < numRows; ++row)
            text << line (cellText (row, noteColumn), cellText (row, hertzColumn), cellText (row, periodColumn));

        return text;
    }
}
