#pragma once
// Which pictures a reader input names: one file, or every file of a folder whose name matches a
// pattern in the last name component.
#include <string>
#include <vector>

namespace reader {

// The last name component holds "*" or "?": a pattern; anything else (brackets included) is a name.
bool isPattern(const std::string& input);

// "*" any run, "?" one character; letters compared without regard to case (UTF-8 aware).
bool matchesPattern(const std::string& pattern, const std::string& name);

// Natural order: runs of digits compare as numbers, so "p_2" comes before "p_10"; the rest
// without regard to case.
bool naturalLess(const std::string& a, const std::string& b);

// The pictures of an input: the file itself, or the folder's regular files matching the pattern
// in natural order. The folder part is taken literally. Empty when nothing is there.
std::vector<std::string> pagesOf(const std::string& input);

}
