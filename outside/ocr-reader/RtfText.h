#pragma once
// The recognised text of the pages as one RTF document: a paragraph a line, a page break between
// pages, every character beyond ASCII as a Unicode escape so that any RTF reader shows it.
#include <string>
#include <vector>

namespace reader {

std::string rtfDocument(const std::vector<std::string>& pagesUtf8);

}
