// The real style sheets of Debian packages that the tests parse (installed by the set-up; they
// are read where the packages put them, never copied into the tree).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace css_test {

inline const std::vector<std::string>& real_sheets() {
  static const std::vector<std::string> paths = {
      "/usr/share/javascript/bootstrap5/css/bootstrap.css",
      "/usr/share/javascript/bootstrap4/css/bootstrap.css",
      "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css",
      "/usr/share/javascript/normalize.css/normalize.css",
      "/usr/share/fonts-font-awesome/css/font-awesome.css",
  };
  return paths;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace css_test
