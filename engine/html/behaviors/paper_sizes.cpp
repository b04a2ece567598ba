// The paper sizes: one table that start-up builds from the rows below (widths and heights in
// thousandths of their unit) and the "page-size" reader that looks names up in it.
#include "html/behaviors/paper_sizes.h"

#include <iterator>

#include "tool/startup.h"
#include "tool/unicode/case_mapping.h"

namespace html::behavior {

namespace {

struct paper_row {
  const char* name;
  int32_t width, height, unit;
};

constexpr int32_t paper_in = length::in, paper_mm = length::mm;

constexpr paper_row paper_rows[] = {
    {"letter", 8500, 11000, paper_in},          {"legal", 8500, 14000, paper_in},
    {"c-sheet", 17000, 22000, paper_in},        {"d-sheet", 22000, 34000, paper_in},
    {"e-sheet", 34000, 44000, paper_in},        {"tabloid", 11000, 17000, paper_in},
    {"ledger", 17000, 11000, paper_in},         {"statement", 5500, 8500, paper_in},
    {"executive", 7250, 10500, paper_in},       {"a3", 297000, 420000, paper_mm},
    {"a4", 210000, 297000, paper_mm},           {"a5", 148000, 210000, paper_mm},
    {"b4", 250000, 354000, paper_mm},           {"b5", 182000, 257000, paper_mm},
    {"folio", 8500, 13000, paper_in},           {"quarto", 215000, 275000, paper_mm},
    {"10x14", 10000, 14000, paper_in},          {"10x17", 10000, 17000, paper_in},
    {"note", 8500, 11000, paper_in},            {"envelope-9", 3875, 8875, paper_in},
    {"envelope-10", 4125, 9500, paper_in},      {"envelope-11", 4500, 10375, paper_in},
    {"envelope-12", 4750, 11000, paper_in},     {"envelope-14", 5000, 11500, paper_in},
    {"envelope-dl", 110000, 220000, paper_mm},  {"envelope-c5", 162000, 229000, paper_mm},
    {"envelope-c3", 324000, 458000, paper_mm},  {"envelope-c4", 229000, 324000, paper_mm},
    {"envelope-c6", 114000, 162000, paper_mm},  {"envelope-c65", 114000, 229000, paper_mm},
    {"envelope-b4", 250000, 353000, paper_mm},  {"envelope-b5", 176000, 250000, paper_mm},
    {"envelope-b6", 176000, 125000, paper_mm},  {"envelope-italy", 110000, 230000, paper_mm},
    {"envelope-monarch", 3875, 7500, paper_in}, {"envelope-personal", 3625, 6500, paper_in},
    {"fanfold-us", 14875, 11000, paper_in},     {"fanfold-std-german", 8500, 12000, paper_in},
    {"fanfold-lgl-german", 8500, 13000, paper_in},
};

tool::startup::slot<tool::array<paper_size>> paper_table;

// Names are ASCII: compared unit by unit with the text lower-cased.
bool paper_name_is(const char* name, tool::wchars text) {
  size_t i = 0;
  for (; name[i]; ++i)
    if (i == text.length || char32_t(name[i]) != tool::char_to_lower(text[i])) return false;
  return i == text.length;
}

bool is_page_size_separator(char16_t c) { return c == u' ' || c == u','; }

}  // namespace

void build_paper_sizes() {
  paper_table.build();
  for (const paper_row& row : paper_rows)
    paper_table.get().push(paper_size{row.name, length(row.width, row.unit), length(row.height, row.unit)});
}

void release_paper_sizes() { paper_table.release(); }

tool::slice<paper_size> paper_sizes() {
  return paper_table.is_built() ? paper_table.get().to_slice() : tool::slice<paper_size>();
}

const paper_size* find_paper_size(tool::wchars name) {
  for (const paper_size& row : paper_sizes())
    if (paper_name_is(row.name, name)) return &row;
  return nullptr;
}

void read_page_size(tool::wchars text, length& width, length& height) {
  width.clear(), height.clear();
  if (const paper_size* named = find_paper_size(text)) {
    width = named->width, height = named->height;
    return;
  }
  // Every separator starts a piece, so "a  b" has three; only two pieces are a size.
  size_t separators = 0, split = 0;
  for (size_t i = 0; i < text.length; ++i)
    if (is_page_size_separator(text[i])) ++separators, split = i;
  if (separators == 1) {
    width.parse(text.head(split), length::mode_dip);
    height.parse(text.sub(split + 1), length::mode_dip);
  }
  if (width.is_undefined()) width = length(8500, paper_in), height = length(11000, paper_in);
}

}  // namespace html::behavior
