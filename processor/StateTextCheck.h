#pragma once

#include <cstddef>

// The state's XML text is this system's own narrow form: the declaration, then one root element
// holding elements with quoted attributes, written on one line. The framework's XML reader
// accepts far more, and some of what it accepts makes it recurse without bound, loop forever or
// read past the end of its text. This check admits only the narrow form, in one pass over the
// bytes that never recurses and never allocates, so that nothing else reaches that reader.
namespace StateTextCheck
{
    // Nesting of elements, the root counting as one. A state this system writes is two deep.
    constexpr int maxDepth = 8;

    // Elements and attributes in the whole text, and attributes on one element. A state this
    // system writes has 248 elements and 497 attributes, at most three on one element. The
    // framework's reader and tree take about half a microsecond for each, so these bounds keep
    // any restore fast, with ample room for what a newer version might add.
    constexpr int maxElements = 2048;
    constexpr int maxAttributes = 4096;
    constexpr int maxAttributesPerElement = 32;

    // Characters in attribute values that are written as references: those present as references
    // and those the framework's writer will turn into references on the next save. A state this
    // system writes holds none (its values are identifiers and numbers); what remains is room for
    // a short text in an attribute kept for a newer version. The framework's reader copies the
    // whole value so far for each reference, so this bound is also what keeps a large value fast.
    constexpr int maxEscapedCharacters = 64;

    // True when the bytes are exactly that form: an optional declaration at the start; one root
    // element; elements whose attributes are quoted, with no attribute given twice on one element,
    // whose values are valid UTF-8 with only the five standard entities and numeric references to
    // XML characters; every element closed by its own name; whitespace, and nothing else, between
    // tags; within the bounds above. Comments, CDATA, DOCTYPE, other processing instructions,
    // character data, a zero byte and anything unfinished are refused.
    bool isAcceptable (const char* text, size_t numBytes) noexcept;
}
