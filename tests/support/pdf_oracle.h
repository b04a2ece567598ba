// The PDF oracle of printing tests: poppler's pdfinfo (pages, page size, title), pdftotext (a
// page's words and where they are) and pdftoppm (a page's pixels), run on a printed file.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace test_support {

inline bool has_pdf_oracle() { return std::filesystem::exists("/usr/bin/pdfinfo") && std::filesystem::exists("/usr/bin/pdftoppm"); }

struct pdf_facts {
  int pages = 0;
  std::string page_size;  // as pdfinfo words it: "595.276 x 841.89 pts (A4)"
  std::string title;
};

inline pdf_facts read_pdf(const std::filesystem::path& file) {
  pdf_facts facts;
  winapi_test::program_run run = winapi_test::run_program("/usr/bin/pdfinfo", {file.string()});
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon), value = line.substr(line.find_first_not_of(' ', colon + 1));
    if (key == "Pages") facts.pages = std::stoi(value);
    if (key == "Page size") facts.page_size = value;
    if (key == "Title") facts.title = value;
  }
  return facts;
}

inline bool has_pdf_text_oracle() { return std::filesystem::exists("/usr/bin/pdftotext"); }

// The words pdftotext reads on the page (from 1), in its reading order.
inline std::vector<std::string> page_words(const std::filesystem::path& file, int page) {
  std::string n = std::to_string(page);
  winapi_test::program_run run = winapi_test::run_program("/usr/bin/pdftotext", {"-f", n, "-l", n, file.string(), "-"});
  std::istringstream in(run.output);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A word of a page with the top left corner of its box, in points.
struct placed_word {
  std::string text;
  double x = 0, y = 0;
};

// The words pdftotext reads on the page, with their boxes' corners.
inline std::vector<placed_word> page_word_places(const std::filesystem::path& file, int page) {
  std::string n = std::to_string(page);
  winapi_test::program_run run =
      winapi_test::run_program("/usr/bin/pdftotext", {"-bbox", "-f", n, "-l", n, file.string(), "-"});
  std::istringstream lines(run.output);
  std::vector<placed_word> out;
  for (std::string line; std::getline(lines, line);) {
    size_t x = line.find("<word xMin=\""), y = line.find("yMin=\""), open = line.find('>'), close = line.find("</word>");
    if (x == std::string::npos || y == std::string::npos || open == std::string::npos || close == std::string::npos) continue;
    out.push_back({line.substr(open + 1, close - open - 1), std::stod(line.substr(x + 12)), std::stod(line.substr(y + 6))});
  }
  return out;
}

// The page's pixels at the resolution, 0xAARRGGBB by rows; empty when it cannot be read.
struct page_pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline page_pixels page_image(const std::filesystem::path& file, int page, int dpi) {
  page_pixels out;
  std::string n = std::to_string(page), prefix = file.string() + "-page";
  winapi_test::run_program("/usr/bin/pdftoppm",
                           {"-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", "-png", file.string(), prefix});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::string png = prefix + ".png";
  if (!png_image_begin_read_from_file(&image, png.c_str())) return out;
  image.format = PNG_FORMAT_BGRA;
  out.width = int(image.width), out.height = int(image.height);
  out.pixels.resize(size_t(out.width) * size_t(out.height));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) out = {};
  std::filesystem::remove(png);
  return out;
}

}  // namespace test_support
