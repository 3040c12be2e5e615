/*
 * Decides whether a block of bytes is XML in one narrow form, by walking a single cursor from the
 * first byte to the last. isAcceptable builds a reader, whose main loop takes one tag per turn and
 * hands it to the start-tag or end-tag method; start tags go on to attribute values, and those to
 * references and characters. The methods share the cursor, the running counts and a stack of open
 * element names. Once a method returns false the cursor may stand anywhere, so each failure is
 * passed straight up and ends the check.
 */
#include "StateTextCheck.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace
{
    using CodePoint = std::uint32_t;

    // A view into the text being checked, not a copy, so it is valid only as long as those bytes
    // are.
    struct Name
    {
        const char* start = nullptr;
        size_t length = 0;

        // Compares exact bytes, so case matters. Testing the lengths first keeps memcmp inside
        // both names.
        bool operator== (const Name& other) const noexcept
        {
            return length == other.length && std::memcmp (start, other.start, length) == 0;
        }
    };

    constexpr bool isWhitespace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    constexpr bool isDigit (char c) noexcept      { return c >= '0' && c <= '9'; }
    constexpr bool isLetter (char c) noexcept     { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    // ASCII only: a name with an accented letter is refused, although XML itself allows it.
    constexpr bool isNameStart (char c) noexcept  { return isLetter (c) || c == '_' || c == ':'; }
    constexpr bool isNameChar (char c) noexcept   { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

    int hexDigitValue (char c) noexcept
    {
        if (isDigit (c))            return c - '0';
        if (c >= 'a' && c <= 'f')   return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')   return c - 'A' + 10;
        return -1;
    }

    // Zero lies outside these ranges, which is what refuses a zero byte or "&#0;" inside a value.
    bool isXmlCharacter (CodePoint c) noexcept
    {
        return c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0x20 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0xfffd)
            || (c >= 0x10000 && c <= 0x10ffff);
    }

    // The characters the framework's XML writer copies into an attribute value as they are; it
    // writes every other one as a reference.
    struct KeptAsIsTable
    {
        // Starts all false, so whatever the constructor doesn't list counts as escaped: the double
        // quote, '&', '<', '>' and control characters such as tab among them.
        bool kept[128] {};

        constexpr KeptAsIsTable()
        {
            for (int c = 0; c < 128; ++c)
                kept[c] = isLetter ((char) c) || isDigit ((char) c);

            for (const char* c = " .,;:-()_+=?!$#@[]/|*%~{}'\\"; *c != 0; ++c)
                kept[(int) *c] = true;
        }
    };

    bool writerKeepsAsIs (CodePoint c) noexcept
    {
        static constexpr KeptAsIsTable table;
        // The range test must come first, as it guards the index; anything past ASCII counts as
        // escaped.
        return c < 128 && table.kept[c];
    }

    // Holds the state of one check and is used once: the counts and the cursor are never reset.
    // Throughout, pos never passes end, and a byte is read only after a test that it exists, so
    // the text needs no terminating zero.
    class TextReader
    {
    public:
        TextReader (const char* text, size_t numBytes) noexcept : pos (text), end (text + numBytes) {}

        bool readWholeText() noexcept
        {
            // Tested only at the very first byte. After leading whitespace, "<?xml" reaches
            // readStartTag instead and fails there, since '?' can't start a name.
            if (startsWith ("<?xml") && ! readDeclaration())
                return false;

            bool rootRead = false;

            for (;;)
            {
                skipWhitespace();

                // The only way to succeed. Empty text fails because no root was read, and "<a>"
                // because depth is still 1.
                if (atEnd())
                    return rootRead && depth == 0;

                // Character data, a second root or anything after the root.
                if (*pos != '<' || (rootRead && depth == 0))
                    return false;

                ++pos;

                if (skip ("/"))
                {
                    if (! readEndTag())
                        return false;
                }
                else
                {
                    if (! readStartTag())
                        return false;

                    // Together with depth 0 this means the root is complete. In "<a><b/></a>"
                    // depth goes 1, 1, 0, and only whitespace may follow; "<a/>" completes the
                    // root at once.
                    rootRead = true;
                }
            }
        }

    private:
        const char* pos;
        const char* const end;
        int escapedCharacters = 0;
        int numElements = 0;
        int numAttributes = 0;
        // A stack in which only the first depth entries mean anything; the last of them is the
        // innermost open element.
        Name openElements[StateTextCheck::maxDepth];
        int depth = 0;
        // Reused by every start tag, so entries past the current tag's own count are left over
        // from earlier ones.
        Name attributesOfElement[StateTextCheck::maxAttributesPerElement];

        bool atEnd() const noexcept { return pos == end; }

        bool startsWith (const char* literal) const noexcept
        {
            const auto length = std::strlen (literal);
            return (size_t) (end - pos) >= length && std::memcmp (pos, literal, length) == 0;
        }

        // Moves only on a full match, so callers can try several literals in turn from the same
        // place.
        bool skip (const char* literal) noexcept
        {
            if (! startsWith (literal))
                return false;

            pos += std::strlen (literal);
            return true;
        }

        // The number of whitespace bytes skipped.
        size_t skipWhitespace() noexcept
        {
            const auto* start = pos;
            while (! atEnd() && isWhitespace (*pos))
                ++pos;
            return (size_t) (pos - start);
        }

        bool readName (Name& name) noexcept
        {
            if (atEnd() || ! isNameStart (*pos))
                return false;

            name.start = pos;
            while (! atEnd() && isNameChar (*pos))
                ++pos;

            name.length = (size_t) (pos - name.start);
            return true;
        }

        // Whitespace, '=', whitespace and the opening quote; the quote character, or 0.
        char readUpToValue() noexcept
        {
            skipWhitespace();
            if (! skip ("="))
                return 0;

            skipWhitespace();
            if (atEnd() || (*pos != '"' && *pos != '\''))
                return 0;

            return *pos++;
        }

        // "<?xml" and pseudo-attributes of plain characters up to "?>". The framework's reader ends
        // the declaration at the first "?>", so no value may hold '?' or '>'.
        bool readDeclaration() noexcept
        {
            pos += 5;

            for (;;)
            {
                const auto spaces = skipWhitespace();

                if (skip ("?>"))
                    return true;

                Name name;
                // Demanding whitespace before each name refuses "<?xmlfoo" and two
                // pseudo-attributes run together.
                if (spaces == 0 || ! readName (name))
                    return false;

                const auto quote = readUpToValue();
                if (quote == 0)
                    return false;

                while (! atEnd() && (isLetter (*pos) || isDigit (*pos) || *pos == '.' || *pos == '_' || *pos == '-'))
                    ++pos;

                if (! skip (quote == '"' ? "\"" : "'"))
                    return false;
            }
        }

        // After '<': the name, the attributes, then "/>" or '>' (which opens the element).
        bool readStartTag() noexcept
        {
            Name name;
            // The depth test also covers elements closed by "/>", which never go on the stack, and
            // it guarantees a free slot for the push below.
            if (depth == StateTextCheck::maxDepth || ++numElements > StateTextCheck::maxElements || ! readName (name))
                return false;   // also a comment, CDATA, DOCTYPE or processing instruction

            int numAttributesOfElement = 0;

            for (;;)
            {
                const auto spaces = skipWhitespace();

                if (skip ("/>"))
                    return true;

                if (skip (">"))
                {
                    openElements[depth++] = name;
                    return true;
                }

                Name attribute;
                // The per-element test comes before the store below and keeps its index in range.
                // Zero spaces refuses a="1"b="2".
                if (spaces == 0 || numAttributesOfElement == StateTextCheck::maxAttributesPerElement
                    || ++numAttributes > StateTextCheck::maxAttributes || ! readName (attribute))
                    return false;

                for (int i = 0; i < numAttributesOfElement; ++i)
                    if (attributesOfElement[i] == attribute)
                        return false;

                attributesOfElement[numAttributesOfElement++] = attribute;

                const auto quote = readUpToValue();
                if (quote == 0 || ! readAttributeValue (quote))
                    return false;
            }
        }

        // After "</": the name of the innermost open element, whitespace and '>'.
        bool readEndTag() noexcept
        {
            Name name;
            // The depth test must come first, or a stray end tag would read before the start of
            // the stack.
            if (depth == 0 || ! readName (name) || ! (name == openElements[depth - 1]))
                return false;

            skipWhitespace();
            if (! skip (">"))
                return false;

            --depth;
            return true;
        }

        // After the opening quote, up to and including the closing one.
        bool readAttributeValue (char quote) noexcept
        {
            while (! atEnd())
            {
                // Only the quote that opened the value closes it; the other kind is ordinary
                // content, though a double quote inside single quotes counts as escaped.
                if (*pos == quote)
                {
                    ++pos;
                    return true;
                }

                CodePoint c = 0;
                bool escaped = false;

                if (*pos == '&')
                {
                    if (! readReference (c))
                        return false;

                    escaped = true;
                }
                else if (*pos == '<' || ! readCharacter (c))
                {
                    return false;
                }

                // A reference counts even when it names a plain letter, as "&#65;" does. An
                // unescaped two-byte character counts once, not twice. The 64th passes and the
                // 65th fails.
                if ((escaped || ! writerKeepsAsIs (c)) && ++escapedCharacters > StateTextCheck::maxEscapedCharacters)
                    return false;
            }

            return false;
        }

        // After '&': one of the five standard entities, or "#" and at most 7 decimal digits, or
        // "#x" and at most 6 hex digits, naming an XML character; then ';'.
        bool readReference (CodePoint& c) noexcept
        {
            ++pos;

            // These leave c at 0, which does no harm: the caller counts every reference without
            // looking at c.
            for (const char* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
                if (skip (entity))
                    return true;

            if (! skip ("#"))
                return false;

            const bool hex = skip ("x");
            const int maxDigits = hex ? 6 : 7;
            int numDigits = 0;
            c = 0;

            // The digit limit keeps c far below 32-bit overflow. Leading zeros use it up too:
            // "&#x0000041;" has seven digits, so the loop stops after six and the ';' test fails.
            // "&#x41;" gives 4, then 4 * 16 + 1 = 65.
            for (; ! atEnd() && numDigits < maxDigits; ++pos, ++numDigits)
            {
                const auto digit = hex ? hexDigitValue (*pos) : (isDigit (*pos) ? *pos - '0' : -1);
                if (digit < 0)
                    break;

                c = c * (hex ? 16u : 10u) + (CodePoint) digit;
            }

            return numDigits > 0 && skip (";") && isXmlCharacter (c);
        }

        // One character: a complete, shortest UTF-8 sequence for an XML character.
        bool readCharacter (CodePoint& c) noexcept
        {
            // Unsigned, because where char is signed a byte from 0x80 up would be negative and
            // pass for ASCII.
            const auto lead = (unsigned char) *pos;
            int length = 0;
            CodePoint smallest = 0;

            if (lead < 0x80)                        { c = lead;        length = 1; }
            else if (lead >= 0xc2 && lead <= 0xdf)  { c = lead & 0x1f; length = 2; smallest = 0x80; }
            else if (lead >= 0xe0 && lead <= 0xef)  { c = lead & 0x0f; length = 3; smallest = 0x800; }
            else if (lead >= 0xf0 && lead <= 0xf4)  { c = lead & 0x07; length = 4; smallest = 0x10000; }
            else                                    return false;

            // Must precede the loop, which reads ahead of pos without testing for the end.
            if (end - pos < length)
                return false;

            for (int i = 1; i < length; ++i)
            {
                const auto continuation = (unsigned char) pos[i];
                if ((continuation & 0xc0) != 0x80)
                    return false;

                c = (c << 6) | (continuation & 0x3f);
            }

            pos += length;
            return c >= smallest && isXmlCharacter (c);   // also refuses surrogates and code points past 0x10ffff
        }
    };
}

// Each call has its own reader on the stack and shares no changing state with other calls.
// numBytes must not exceed the readable bytes at text; a null text is refused before the reader is
// built.
bool StateTextCheck::isAcceptable (const char* text, size_t numBytes) noexcept
{
    return text != nullptr && TextReader (text, numBytes).readWholeText();
}
