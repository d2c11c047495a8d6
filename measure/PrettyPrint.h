#pragma once
// The pretty print of one stored file: its words rebuilt into lines with a
// uniform layout. Words keep the line they were read from; the indent is three
// blanks per section level above the file's first word, except that a comment
// opening its line keeps its column; strings and comments (a literal from its
// opening quote to its closing one, whatever the words inside it) are cut from
// the source line so they keep their letters and spacing, and every other word
// keeps the letters it has there (past the cut the load makes in a very long
// line, a spelling the file shows elsewhere). COBOL, which reads its lines by
// column, keeps each line's columns instead of an indent: what stands before
// its first word, its identification area, its lines without words, and no
// blank where the source has none between two words.

#include "GenerateWords.h"

#include <string>
#include <vector>

namespace measure {

// Words in line order and within a line in position order. Lines that hold no
// word come out empty, so line numbers stay those of the source.
std::vector<std::string> PrettyPrintLines(const GenerateWords& Words, const LineTextReader& Line);

} // namespace measure
