// A page written to a temporary file that the benchmark's sides load, removed when it goes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

struct page_file {
  std::string path;
  page_file(const char* name, const std::string& text) {
    path = std::string("/tmp/velko-bench-") + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
  }
  ~page_file() { std::remove(path.c_str()); }
};

inline std::string file_url(const page_file& f) { return "file://" + f.path; }
