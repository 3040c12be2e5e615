/*
 * Runs StateTextCheck::isAcceptable over two tables of XML texts, one that must be accepted and
 * one that must be refused. Small builders assemble the texts that are too long for a literal, and
 * take their sizes from the limits the checker's header declares, so the cases move along when a
 * limit changes. For depth, elements, attributes and escaped characters the first table holds a
 * text exactly at the limit and the second a text just beyond it, which pins each boundary from
 * both sides. Both tables go through expectCases, and no state passes from one case to the next.
 */
#include "processor/StateTextCheck.h"

#include <gtest/gtest.h>

#include <string>

using StateTextCheck::maxAttributes;
using StateTextCheck::maxAttributesPerElement;
using StateTextCheck::maxDepth;
using StateTextCheck::maxElements;
using StateTextCheck::maxEscapedCharacters;

namespace
{
    // Zero or fewer times gives an empty string; nested (2) and elements (1) rely on that for
    // their zero.
    std::string repeated (const std::string& text, int times)
    {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    }

    std::string inRoot (const std::string& inner) { return "<PARAMETERS>" + inner + "</PARAMETERS>"; }
    // The value goes in exactly as given, without escaping, so that a bad reference or a broken
    // UTF-8 sequence reaches the checker untouched. A raw double quote in it would end the
    // attribute early.
    std::string noted (const std::string& value)  { return "<PARAMETERS note=\"" + value + "\"/>"; }

    // Elements nested `depth` deep, the root counting as one.
    std::string nested (int depth)
    {
        // The root and the innermost, self-closing element account for the 2 taken off: nested (5)
        // is the root, three open elements and the self-closing one. The depth must be at least 2,
        // since a smaller one still yields two levels.
        return "<PARAMETERS>" + repeated ("<a>", depth - 2) + "<a/>" + repeated ("</a>", depth - 2) + "</PARAMETERS>";
    }

    // Numbers the names a0, a1, a2 and so on, because a repeated name is refused for itself and
    // would hide the limit under test. The values are empty, so they add nothing to the count of
    // escaped characters.
    std::string elementWithAttributes (int count)
    {
        std::string element = "<a";
        for (int i = 0; i < count; ++i)
            element += " a" + std::to_string (i) + "=\"\"";
        return element + "/>";
    }

    // The root and `count - 1` children.
    std::string elements (int count) { return inRoot (repeated ("<a/>", count - 1)); }

    // Children of the root holding `count` attributes in all.
    std::string attributesInAll (int count)
    {
        // Fills as many elements as possible to the limit per element and puts the remainder on
        // one last element. If 10 were allowed on each, 25 would give two elements of 10 and one
        // of 5, and 20 would give two of 10 and a last one with none. No element exceeds its own
        // limit this way, so a total that is too high is the only fault. Names recur from one
        // element to the next, but not within one.
        return inRoot (repeated (elementWithAttributes (maxAttributesPerElement), count / maxAttributesPerElement)
                       + elementWithAttributes (count % maxAttributesPerElement));
    }

    // The text is a std::string and not a character pointer because some cases hold a zero byte,
    // which must count towards the length instead of ending the text.
    struct Case { const char* name; std::string text; bool accepted; };

    void expectCases (const std::initializer_list<Case>& cases)
    {
        for (const auto& c : cases)
        {
            // Names the case in a failure message, as the text itself is not printed. The check
            // below is an EXPECT, so one wrong case does not keep the remaining ones from running.
            SCOPED_TRACE (c.name);
            EXPECT_EQ (StateTextCheck::isAcceptable (c.text.data(), c.text.size()), c.accepted);
        }
    }
}

TEST (StateTextCheck, AcceptsTheFormThisSystemWritesAndWhatAnotherWriterMayMakeOfIt)
{
    // Some entries fix a boundary together with a neighbour in the refusing table. A decimal
    // reference may have seven digits, as in &#0000065;, while the same number written with eight
    // is refused. The raw two-byte character repeated up to the limit shows that characters are
    // counted and not bytes: the text holds twice as many bytes as the limit and still passes.
    expectCases ({
        { "a state as this system writes it",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS uiWidth=\"1180\" uiHeight=\"760\" uiSizeVersion=\"4\">"
          "<PARAM id=\"delayL\" value=\"437.5\"/><PARAM id=\"mixL\" value=\"0.5\"/></PARAMETERS>", true },
        { "no declaration", inRoot ("<PARAM id=\"mixL\" value=\"0.5\"/>"), true },
        { "a declaration in single quotes", "<?xml version='1.0'?><PARAMETERS/>", true },
        { "an empty root", "<PARAMETERS/>", true },
        { "closing tags, line breaks and spaces between and inside tags",
          "<PARAMETERS >\r\n\t<PARAM id = 'mixL'\n value='0.5' ></PARAM >\n</PARAMETERS>\n", true },
        { "'>', '/' and the other quote inside values", "<PARAMETERS a=\"b/c > d 'e'\" f='\"g\"'/>", true },
        { "the five entities and references in decimal and hex",
          noted ("&amp;&lt;&gt;&quot;&apos;&#65;&#x41;&#x1F600;&#1114111;&#xe000;&#9;&#0000065;"), true },
        { "UTF-8 of every length at the edges of the XML characters",
          noted ("\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"), true },
        { "nesting as deep as allowed", nested (maxDepth), true },
        { "as many attributes on one element as allowed", inRoot (elementWithAttributes (maxAttributesPerElement)), true },
        { "as many references as allowed", noted (repeated ("&#233;", maxEscapedCharacters)), true },
        { "as many characters the writer escapes as allowed", noted (repeated ("\xc3\xa9", maxEscapedCharacters)), true },
        { "as many elements as allowed", elements (maxElements), true },
        { "as many attributes as allowed", attributesInAll (maxAttributes), true },
    });
}

// Each case is a small valid text with one fault.
TEST (StateTextCheck, RefusesEverythingElse)
{
    // The two cases with a zero byte give their length, 14 and 19, because a std::string made from
    // the bare literal would stop at that byte; the first would then be just an empty root, which
    // is accepted. The literal with the stray byte is split before the 7, since a hex escape takes
    // in every hex digit that follows it. References and raw characters share one limit: with an
    // even limit of 10, the mixed case has 5 references and 6 raw characters, 11 together, though
    // each kind alone would pass.
    expectCases ({
        { "nothing", "", false },
        { "only whitespace", " \n", false },
        { "only the declaration", "<?xml version=\"1.0\"?>", false },
        { "a comment", inRoot ("<!-- x -->"), false },
        { "a comment before the root", "<!-- x --><PARAMETERS/>", false },
        { "CDATA", inRoot ("<![CDATA[x]]>"), false },
        { "a DOCTYPE", "<!DOCTYPE PARAMETERS><PARAMETERS/>", false },
        { "a processing instruction", inRoot ("<?x?>"), false },
        { "a processing instruction followed by text", "<PARAMETERS><?x?>a", false },
        { "a declaration not at the start", " <?xml version=\"1.0\"?><PARAMETERS/>", false },
        { "a declaration inside the root", inRoot ("<?xml version=\"1.0\"?>"), false },
        { "a declaration of another name", "<?xml-stylesheet href=\"a\"?><PARAMETERS/>", false },
        { "a declaration value holding '?>'", "<?xml version=\"?>\"?><PARAMETERS/>", false },
        { "a declaration without a space before its attribute", "<?xmlversion=\"1.0\"?><PARAMETERS/>", false },
        { "character data in the root", inRoot ("0.5"), false },
        { "an entity as character data", inRoot ("&amp;"), false },
        { "a reference cut off after the root's start", "<PARAMETERS>&#x", false },
        { "text before the root", "x<PARAMETERS/>", false },
        { "text after the root", "<PARAMETERS/>x", false },
        { "a second root", "<PARAMETERS/><PARAMETERS/>", false },
        { "an unclosed root", "<PARAMETERS>", false },
        { "an unfinished tag", "<PARAMETERS><PARAM id=\"mixL\"", false },
        { "an unfinished value", "<PARAMETERS><PARAM id=\"mixL\" value=\"0.5/></PARAMETERS>", false },
        { "a closing tag of another name", "<PARAMETERS><a></b></PARAMETERS>", false },
        { "a closing tag with nothing open", "<PARAMETERS/></PARAMETERS>", false },
        { "a closing tag without its '>'", "<PARAMETERS></PARAMETERS", false },
        { "a space after '<'", "< PARAMETERS/>", false },
        { "a name starting with a digit", inRoot ("<1a/>"), false },
        { "a non-ASCII name", inRoot ("<\xc3\xa9/>"), false },
        { "nesting one deeper than allowed", nested (maxDepth + 1), false },
        { "an attribute given twice", inRoot ("<PARAM id=\"mixL\" value=\"0.9\" value=\"0.1\"/>"), false },
        { "an attribute without a space before it", inRoot ("<PARAM id=\"mixL\"value=\"0.5\"/>"), false },
        { "an attribute without a value", inRoot ("<PARAM id/>"), false },
        { "an unquoted value", inRoot ("<PARAM id=mixL/>"), false },
        { "'<' in a value", noted ("a<b"), false },
        { "a bare '&'", noted ("a & b"), false },
        { "an unknown entity", noted ("&nbsp;"), false },
        { "an entity in capitals", noted ("&AMP;"), false },
        { "a reference without digits", noted ("&#;"), false },
        { "a hex reference without digits", noted ("&#x;"), false },
        { "a hex reference with a capital X", noted ("&#X41;"), false },
        { "a reference without ';'", noted ("&#65"), false },
        { "a reference of too many digits", noted ("&#00000065;"), false },
        { "a reference to zero", noted ("&#0;"), false },
        { "a reference to a control character", noted ("&#8;"), false },
        { "a reference to a surrogate", noted ("&#xD800;"), false },
        { "a reference to U+FFFE", noted ("&#xFFFE;"), false },
        { "a reference beyond U+10FFFF", noted ("&#x110000;"), false },
        { "a byte that never starts UTF-8", noted ("\xff"), false },
        { "a lead byte beyond U+10FFFF", noted ("\xf5\x80\x80\x80"), false },
        { "a lone continuation byte", noted ("\x80"), false },
        { "an overlong two-byte sequence", noted ("\xc0\xaf"), false },
        { "an overlong three-byte sequence", noted ("\xe0\x80\xaf"), false },
        { "an overlong four-byte sequence", noted ("\xf0\x80\x80\xaf"), false },
        { "an encoded surrogate", noted ("\xed\xa0\x80"), false },
        { "a sequence beyond U+10FFFF", noted ("\xf4\x90\x80\x80"), false },
        { "a sequence cut short by the quote", noted ("\xe2\x82"), false },
        { "a stray byte inside a number", inRoot ("<PARAM id=\"mixL\" value=\"0.5\xff" "7\"/>"), false },
        { "a lead byte at the very end", std::string ("<PARAMETERS a=\"\xf1"), false },
        { "a raw control character in a value", noted ("\x1f"), false },
        { "a zero byte after the root", std::string ("<PARAMETERS/>\0", 14), false },
        { "a zero byte in a value", std::string ("<PARAMETERS a=\"\0\"/>", 19), false },
        { "a vertical tab between tags", inRoot ("\v"), false },
        { "a form feed between tags", inRoot ("\f"), false },
        { "one reference too many", noted (repeated ("&#233;", maxEscapedCharacters + 1)), false },
        { "one character the writer escapes too many", noted (repeated ("\xc3\xa9", maxEscapedCharacters + 1)), false },
        { "references and characters the writer escapes beyond the limit together",
          noted (repeated ("&amp;", maxEscapedCharacters / 2) + repeated (">", maxEscapedCharacters / 2 + 1)), false },
        { "one attribute too many on an element", inRoot (elementWithAttributes (maxAttributesPerElement + 1)), false },
        { "one element too many", elements (maxElements + 1), false },
        { "one attribute too many in all", attributesInAll (maxAttributes + 1), false },
    });
}
