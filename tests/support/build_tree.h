// Paths of files that the build unpacks into the build tree for the tests, known to this
// library only, like the source tree's.
#pragma once

#include <string>

// The path of a file of the CSS tokenizer's conformance corpus, e.g. "index.cjs".
std::string css_tokenizer_corpus_path(const std::string& relative);
