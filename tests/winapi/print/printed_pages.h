// What the printing tests draw and read back: page N has a red inch in the Nth place along
// the top of the paper (a third of an inch in, places four thirds of an inch apart), and the
// device-context jobs a blue half inch over the paper's corner, of which only the part on the
// printable area (a quarter inch in) prints. Read at 20 dots per inch.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_oracle.h"

namespace winapi_test {

// The names of the files in the folder, sorted.
inline std::vector<std::string> files_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Where page N's red inch starts, in inches from the paper's corner.
inline double mark_left(int page) { return 1.0 / 3 + (page - 1) * 4.0 / 3; }
inline constexpr double mark_top = 1.0 / 3;

inline void expect_marked_pages(const std::filesystem::path& file, int pages, bool corner_square) {
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    test_support::page_pixels image = test_support::page_image(file, page, 20);
    ASSERT_EQ(image.width, 166) << "A4 at 20 dpi";
    for (int place = 1; place <= pages; ++place)
      EXPECT_EQ(image.at(int((mark_left(place) + 0.5) * 20), int((mark_top + 0.5) * 20)) & 0xFFFFFF,
                place == page ? 0xFF0000u : 0xFFFFFFu)
          << "place " << place;
    if (!corner_square) continue;
    EXPECT_EQ(image.at(2, 2) & 0xFFFFFF, 0xFFFFFFu) << "the margin is not printed";
    EXPECT_EQ(image.at(7, 7) & 0xFFFFFF, 0x0000FFu) << "the printable area is";
  }
}

// The folder holds one job, velko-print-1.pdf, of three marked A4 pages under the title.
inline void expect_three_marked_pages(const std::filesystem::path& folder, const std::string& title, bool corner_square) {
  ASSERT_EQ(files_in(folder), std::vector<std::string>{"velko-print-1.pdf"}) << "named by the layer, not the job";
  std::filesystem::path file = folder / "velko-print-1.pdf";
  test_support::pdf_facts facts = test_support::read_pdf(file);
  EXPECT_EQ(facts.pages, 3);
  EXPECT_NE(facts.page_size.find("(A4)"), std::string::npos) << facts.page_size;
  EXPECT_EQ(facts.title, title);
  expect_marked_pages(file, 3, corner_square);
}

}  // namespace winapi_test
