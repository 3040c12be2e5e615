#include "KorvidAudioProcessor.h"

#include <cmath>
#include <limits>

// Typed delay times and note names. A note's period is its delay time, so "A4" typed into a
// delay field gives 1000 / 440 ms, and the editor's "NOTE " readout can be pasted back.

namespace
{
    constexpr double minDelayMs = 0.05;
    constexpr double maxDelayMs = 8000.0;

    const juce::String numberCharacters { "+-0123456789. " };
    const juce::String centsCharacters { "+-0123456789." };
    const juce::String octaveCharacters { "-0123456789" };

    constexpr juce::juce_wchar sharpSign = 0x266F;
    constexpr juce::juce_wchar flatSign = 0x266D;

    const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    double clampDelay (double ms) { return juce::jlimit (minDelayMs, maxDelayMs, ms); }

    // The MIDI number of a note letter in octave 0, or -1 for a character that names no note.
    int octaveZeroMidiNumber (juce::juce_wchar letter)
    {
        switch (juce::CharacterFunctions::toUpperCase (letter))
        {
            case 'C': return 12;
            case 'D': return 14;
            case 'E': return 16;
            case 'F': return 17;
            case 'G': return 19;
            case 'A': return 21;
            case 'B': return 23;
            default:  return -1;
        }
    }

    int accidentalOffset (juce::juce_wchar c)
    {
        if (c == '#' || c == sharpSign)             return 1;
        if (c == 'b' || c == 'B' || c == flatSign)  return -1;
        return 0;
    }

    // Reads a leading decimal integer as atoi does (optional sign, digits, stop at anything
    // else), but saturates instead of overflowing: a typed "C99999999999" must not be undefined.
    int readOctave (const juce::String& text)
    {
        auto p = text.getCharPointer();
        const bool negative = (*p == '-');
        if (*p == '-' || *p == '+')
            ++p;

        long long magnitude = 0;
        constexpr long long limit = std::numeric_limits<int>::max();

        for (; p.isDigit() && magnitude <= limit; ++p)
            magnitude = magnitude * 10 + (*p - '0');

        magnitude = std::min (magnitude, limit);
        return static_cast<int> (negative ? -magnitude : magnitude);
    }

    // Period in ms of a fractional MIDI note, or -1 where a double cannot hold it (octaves so
    // far out that the frequency overflows or underflows).
    double periodOfMidiNote (double midiNote)
    {
        const auto frequency = 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0);
        const auto period = 1000.0 / frequency;
        return (period > 0.0 && std::isfinite (period)) ? period : -1.0;
    }

    // The number before a unit suffix, clamped to the delay range after scaling; the fallback
    // when the number part holds anything but digits, signs, points and spaces.
    double parseNumberWithUnit (const juce::String& lower, int suffixLength, double scale, double fallbackMs)
    {
        const auto number = lower.dropLastCharacters (suffixLength).trim();
        if (! number.containsOnly (numberCharacters))
            return fallbackMs;

        return clampDelay (scale * number.getDoubleValue());
    }

    double parseFrequency (const juce::String& lower, double fallbackMs)
    {
        const auto number = lower.dropLastCharacters (2).trim();
        if (! number.containsOnly (numberCharacters))
            return fallbackMs;

        const auto hertz = number.getDoubleValue();
        return hertz > 0.0 ? clampDelay (1000.0 / hertz) : fallbackMs;
    }
}

double KorvidAudioProcessor::parseDelayTimeText (const juce::String& text, double fallbackMs)
{
    auto t = text.trim();
    if (t.isEmpty())
        return fallbackMs;

    if (t.startsWithIgnoreCase ("NOTE "))
        t = t.substring (5).trim();

    const auto lower = t.toLowerCase();

    if (lower.endsWith ("hz"))
        return parseFrequency (lower, fallbackMs);

    if (lower.endsWith ("ms"))
        return parseNumberWithUnit (lower, 2, 1.0, fallbackMs);

    if (lower.endsWith ("s"))
        return parseNumberWithUnit (lower, 1, 1000.0, fallbackMs);

    if (juce::CharacterFunctions::isLetter (t[0]))
    {
        const auto noteMs = noteNameToMs (t);
        return noteMs > 0.0 ? clampDelay (noteMs) : fallbackMs;
    }

    if (t.containsOnly (numberCharacters))
        return clampDelay (t.getDoubleValue());

    return fallbackMs;
}

double KorvidAudioProcessor::noteNameToMs (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return -1.0;

    const auto base = octaveZeroMidiNumber (t[0]);
    if (base < 0)
        return -1.0;

    const auto accidental = t.length() >= 2 ? accidentalOffset (t[1]) : 0;
    const auto nameLength = accidental != 0 ? 2 : 1;
    auto rest = t.substring (nameLength).trim();

    double cents = 0.0;
    if (rest.endsWithIgnoreCase ("c"))
    {
        // The sign that starts the cents is the last one after the first character, so the
        // minus of a negative octave ("A-1-20c") stays with the octave.
        const auto body = rest.dropLastCharacters (1).trim();
        const auto signPosition = juce::jmax (body.lastIndexOfChar ('+'), body.lastIndexOfChar ('-'));
        if (signPosition < 1)
            return -1.0;

        const auto centsText = body.substring (signPosition).trim();
        if (! centsText.containsOnly (centsCharacters))
            return -1.0;

        cents = centsText.getDoubleValue();
        rest = body.substring (0, signPosition).trim();
    }

    int octave = 0;
    if (rest.isNotEmpty())
    {
        if (! rest.containsOnly (octaveCharacters) || rest == "-")
            return -1.0;

        octave = readOctave (rest);
    }

    const auto midiNote = base + accidental + 12.0 * octave + cents / 100.0;
    return periodOfMidiNote (midiNote);
}

juce::String KorvidAudioProcessor::delayMsToNoteName (double ms)
{
    if (! (ms > 0.0))
        return "--";

    const auto fractionalMidi = 12.0 * std::log2 (1000.0 / ms / 440.0) + 69.0;
    if (! std::isfinite (fractionalMidi))
        return "--";

    // std::round takes halves away from zero. A finite fractionalMidi lies within about
    // +-13000, so the integer conversions are safe.
    const auto midiNote = static_cast<int> (std::round (fractionalMidi));
    const auto cents = static_cast<int> (std::round ((fractionalMidi - midiNote) * 100.0));

    const auto pitchClass = ((midiNote % 12) + 12) % 12;
    const auto octave = static_cast<int> (std::floor (midiNote / 12.0)) - 1;

    juce::String name (pitchClassNames[pitchClass]);
    name << octave;

    if (cents != 0)
        name << (cents > 0 ? "+" : "") << cents << "c";

    return name;
}
