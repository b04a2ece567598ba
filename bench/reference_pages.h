// Pages of the Debian Reference (installed by scripts/setup.sh) as a benchmark's content: the
// markup of their bodies, one page after another until a size is reached.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// The markup inside the page's body element ("ch01" for the first chapter).
inline std::string reference_page_body(const char* name) {
  std::ifstream in(std::string("/usr/share/debian-reference/") + name + ".en.html", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string page = s.str();
  size_t open = page.find("<body"), start = open == std::string::npos ? 0 : page.find('>', open) + 1;
  size_t end = page.rfind("</body>");
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The largest chapters' bodies in turn until the bytes are reached; empty when the pages are
// missing.
inline std::string reference_bodies(size_t bytes) {
  const char* pages[] = {"ch01", "ch02", "ch09", "ch10", "ch11", "ch12", "ch06", "ch07"};
  std::string body;
  for (size_t i = 0; body.size() < bytes; i = (i + 1) % std::size(pages)) {
    std::string page = reference_page_body(pages[i]);
    if (page.empty()) return "";
    body += page;
  }
  return body;
}
