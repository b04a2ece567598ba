// The corpus folder and the made font are given to this one file at build time, so that the tests that read it
// compile identically in every build tree.
#include "support/build_tree.h"

std::string css_tokenizer_corpus_path(const std::string& relative) {
  return std::string(VELKO_CSS_TOKENIZER_TESTS) + "/" + relative;
}

std::string colr_test_font_path() { return VELKO_COLR_TEST_FONT; }
