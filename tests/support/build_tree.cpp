// The corpus folder, the made font, the media fixtures' folder and the places of the packager,
// the argv-writer and the child fixture are given to this one file at build time, so that the
// tests that read it compile identically in every build tree.
#include "support/build_tree.h"

#include "support/child_fixture.h"
#include "support/written_arguments.h"

std::string css_tokenizer_corpus_path(const std::string& relative) {
  return std::string(VELKO_CSS_TOKENIZER_TESTS) + "/" + relative;
}

std::string colr_test_font_path() { return VELKO_COLR_TEST_FONT; }

std::string media_fixture_path(const std::string& name) { return std::string(VELKO_MEDIA_FIXTURES) + "/" + name; }

std::string sound_fixture_path(const std::string& name) { return std::string(VELKO_SOUND_FIXTURES) + "/" + name; }

std::string velko_pack_path() { return VELKO_PACK_PROGRAM; }

namespace winapi_test {

std::filesystem::path argv_writer_path() { return VELKO_ARGV_WRITER; }

std::filesystem::path child_fixture_path() { return VELKO_CHILD_FIXTURE; }

}  // namespace winapi_test
