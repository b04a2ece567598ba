// The rows of the CSS property table, one per property id: how a declared value list is
// written into a computed style, how the stored field reads back as a value, and which fields
// "initial" puts back. Most rows name a field and its kind; shorthands and the properties
// with rules of their own carry functions instead.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "html/style/keyword_table.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

class context;
class document;
class style;
class style_bag;

// What a row is given: the target, the declared items (reading past the end gives undefined),
// the evaluation context and the scope that declared the values.
struct property_input {
  style& target;
  tool::slice<tool::value> items;
  context* ctx;
  document* doc;
  style_bag* scope;

  const tool::value& item(size_t i) const;
};

enum class row_kind : uint8_t {
  none,           // no row: refused
  keyword_bool,   // the table's bool-form parser: refused values keep the field, and say so
  keyword_keep,   // the same, but accepted whatever the parser says
  keyword_set,    // the table's result form, stored whatever it gives; accepted
  length_dip,     // the length converter, bare numbers in dips; accepted
  length_number,  // bare numbers stay numbers
  length_factor,  // bare numbers are multipliers
  length_new,     // a new length in number mode replaces the field
  color,          // the colour parser
  opacity,        // 0..255 with its markers
  custom,         // the row's own functions
};

struct property_row {
  row_kind kind = row_kind::none;
  const keyword_table& (*table)() = nullptr;
  int32_t& (*int_field)(style&) = nullptr;
  length& (*length_field)(style&) = nullptr;
  gool::color_ref& (*color_field)(style&) = nullptr;
  // Custom rows: the writer, the reader (null reads undefined), and what "initial" puts back
  // (null: nothing), given the target and a new record.
  bool (*set)(const property_input& in) = nullptr;
  tool::value (*get)(const style& s) = nullptr;
  void (*reset)(style& target, const style& fresh) = nullptr;
  // Written but never read back (a vocabulary private to its parser).
  bool write_only = false;
};

// The row of an id; the empty row outside the table.
const property_row& property_row_of(uint32_t id);

}  // namespace html
