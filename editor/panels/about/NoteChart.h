#pragma once

#include <juce_core/juce_core.h>

// The About panel's reference chart: every note from C0 to B8 with its frequency in equal
// temperament (A4 = 440 Hz) and the length of one period, so a delay can be tuned to a note.
namespace NoteChart
{
    constexpr int numRows = 108;          // C0 (MIDI 12) to B8 (MIDI 119)
    constexpr int firstMidiNote = 12;

    // Column ids of the chart's table.
    enum Column { noteColumn = 1, hertzColumn = 2, periodColumn = 3 };

    juce::String columnHeader (int columnId);

    // The texts of one cell ("A4", "440.000 Hz", "2.2727 ms"); a row outside the chart is taken
    // as its nearest end, and any other column reads as an empty text.
    juce::String cellText (int row, int columnId);

    // The whole chart as tab-separated text: a header line, then one line per note, each line
    // ended by a line feed.
    juce::String tableText();
}
