// The tests/ folder is given to this one file at build time, so that the rest of the tests
// compile identically in every checkout.
#include "support/source_tree.h"

#include <fstream>
#include <sstream>

std::string test_source_path(const std::string& relative) { return std::string(VELKO_TESTS_DIR) + "/" + relative; }

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
