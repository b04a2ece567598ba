// The generated page of the loading and text benchmarks: 20 sections of floats and paragraphs,
// 2,000 striped rows and a 300 by 6 table, about 310 KB.
#pragma once

#include <string>

inline const char* const generated_page_sheet =
    "body { margin: 8px; font-family: sans-serif; }\n"
    "section { margin: 1em 0; padding: 4px; border-bottom: 1px solid #ccc; }\n"
    "h2 { font-size: 150%; margin: 0.5em 0; }\n"
    ".aside { float: left; width: 120px; margin: 0 8px 8px 0; background: #f4f4f4; }\n"
    "p { line-height: 1.4; margin: 0.5em 0; }\n"
    ".row { display: block; padding: 2px 4px; }\n"
    ".row.odd { background: #eef; }\n"
    ".row.even { background: #fff; }\n"
    ".row span { display: inline-block; width: 30%; }\n"
    "table { border-collapse: collapse; }\n"
    "td { padding: 2px 6px; border: 1px solid #ddd; }\n";

// A table of the given rows, six cells each, as the generated page ends with.
inline std::string generated_table(int rows) {
  std::string s = "<table>";
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    for (int c = 0; c < 6; ++c) s += "<td>cell " + std::to_string(r) + "-" + std::to_string(c) + "</td>";
    s += "</tr>";
  }
  return s + "</table>";
}

// The page with the given rules after its own sheet.
inline std::string generated_page(const char* extra_sheet) {
  std::string s = std::string("<html><head><title>Generated page</title><style>") + generated_page_sheet + extra_sheet +
                  "</style></head><body>";
  const std::string words =
      "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
      "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip. ";
  for (int i = 0; i < 20; ++i) {
    s += "<section id=\"s" + std::to_string(i) + "\"><h2>Section " + std::to_string(i) + "</h2>";
    s += "<div class=\"aside\">Aside " + std::to_string(i) + "</div>";
    for (int p = 0; p < 12; ++p) s += "<p>" + words + words + "<em>" + std::to_string(p) + "</em></p>";
    s += "</section>";
  }
  for (int r = 0; r < 2000; ++r)
    s += std::string("<div class=\"row ") + (r % 2 ? "odd" : "even") + "\" title=\"row " + std::to_string(r) +
         " of the list\"><span>Row " + std::to_string(r) +
         "</span><span>value " + std::to_string(r * 7) + "</span></div>";
  return s + generated_table(300) + "</body></html>";
}
