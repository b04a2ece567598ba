// Compares box-tree dumps with the expected files, or rewrites them on request.
#include "box_tree_dump.h"

#include <cstdlib>
#include <fstream>

#include "support/source_tree.h"

namespace box_tree {

std::string compare_with_file(const std::string& name, const std::string& actual) {
  std::string path = test_source_path("html/layout/dumps/" + name + ".txt");
  if (std::getenv("VELKO_UPDATE_DUMPS")) {
    std::ofstream(path, std::ios::binary) << actual;
    return {};
  }
  std::string expected = read_file(path);
  if (expected == actual) return {};
  return "box tree " + name + " differs\n--- expected (" + path + ")\n" + expected + "--- actual\n" + actual;
}

}  // namespace box_tree
