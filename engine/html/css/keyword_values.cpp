// The repeat, flow and integer readers. Repeat readers consume from the front of a value list,
// so that the reader after them continues with what is left.
#include "html/css/keyword_values.h"

#include "html/style/keyword_table.h"
#include "tool/format/number_parse.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

struct repeat_word {
  const char16_t* text;
  int32_t bits;
};

// no-repeat has the bits 0, which is why a failed lookup answers -1 and callers test for a
// negative number, not for zero.
constexpr repeat_word repeat_kinds[] = {
    {u"repeat", repeat::repeat},   {u"expand", repeat::expand},       {u"repeat-x", repeat::repeat_x},
    {u"repeat-y", repeat::repeat_y}, {u"stretch", repeat::stretch},   {u"no-repeat", repeat::no_repeat},
};
// stretch-middle and stretch-center are two spellings of one flag.
constexpr repeat_word repeat_stretch_flags[] = {
    {u"stretch-top", repeat::stretch_top},       {u"stretch-bottom", repeat::stretch_bottom},
    {u"stretch-middle", repeat::stretch_middle}, {u"stretch-center", repeat::stretch_middle},
    {u"stretch-left", repeat::stretch_left},     {u"stretch-right", repeat::stretch_right},
};

// The bits of a word of the table, or -1.
template <size_t N>
int32_t repeat_bits_of(const repeat_word (&table)[N], const tool::value& v) {
  if (!v.is_string()) return -1;
  tool::wchars text = v.get_chars();
  for (const repeat_word& w : table)
    if (text == tool::wchars(w.text)) return w.bits;
  return -1;
}

bool repeat_is_word(const tool::value& v, const char16_t* word) { return v.is_string() && v.get_chars() == tool::wchars(word); }

// expand(...), stretch(...) and no-repeat(...).
bool repeat_from_call(const tool::function_value& f, int32_t& mode) {
  // Writes mode only once the function name is known, so after a false answer the caller still has
  // the value it put there.
  tool::wchars name = f.name.to_slice();
  if (name == tool::wchars(u"expand")) {
    mode = repeat::expand;
    // Arguments may come in any order, and words that match no flag are passed over without
    // failing the call.
    for (const auto& item : f.items.items()) {
      tool::ustring text = item.val.to_string();
      for (const repeat_word& w : repeat_stretch_flags)
        if (text == w.text && w.text != tool::wchars(u"stretch-center")) mode |= w.bits;
    }
    return true;
  }
  bool stretch = name == tool::wchars(u"stretch");
  if (!stretch && name != tool::wchars(u"no-repeat")) return false;
  // keep-ratio is the one argument that counts here; others are ignored.
  mode = stretch ? repeat::stretch : repeat::no_repeat;
  for (const auto& item : f.items.items())
    if (item.val.to_string() == u"keep-ratio") mode |= repeat::keep_ratio;
  return true;
}

tool::value repeat_symbol(const char16_t* text) { return tool::value::make_symbol(tool::wchars(text)); }

tool::value repeat_list(std::initializer_list<const char16_t*> words) {
  tool::value list = tool::value::make_array(0);
  for (const char16_t* w : words) list.push(repeat_symbol(w));
  return list;
}

// One row of a template: the words of a quoted string, numbers where a word starts with a digit.
tool::value flow_row(const tool::value& item) {
  tool::value row = tool::value::make_array(0);
  // Symbols and values that are not strings give an empty row, so a template still gets one row
  // for each of its items.
  if (!item.is_string() || item.units() == tool::value::string_symbol) return row;
  tool::wchars text = item.get_chars();
  size_t start = 0;
  // Runs one step past the last character so that the final word is closed too. Only the space
  // character separates words, and a run of spaces yields empty words, which are skipped. "1 1 a"
  // becomes 1, 1 and the string "a".
  for (size_t i = 0; i <= text.length; ++i) {
    if (i < text.length && text[i] != u' ') continue;
    tool::wchars word(text.start + start, i - start);
    start = i + 1;
    if (word.length == 0) continue;
    int32_t n = 0;
    // The integer parser moves the slice it reads, so it is given a copy and word stays whole for
    // the string branch.
    tool::wchars digits = word;
    if (word[0] >= u'0' && word[0] <= u'9' && tool::parse_int32(digits, n, 10))
      row.push(tool::value::make_int(n));
    else
      row.push(tool::value::make_string(word));
  }
  return row;
}

}  // namespace

bool repeat_from_values(tool::slice<tool::value>& items, int32_t& mode) {
  // INT32_MIN means no mode was read; repeat_to_value turns it into an undefined value. It is set
  // before the first exit so that each failure leaves it.
  mode = INT32_MIN;
  if (items.length == 0) return false;
  const tool::value& first = items[0];
  if (const tool::function_value* f = first.is_function() ? first.get_function() : nullptr) {
    if (!repeat_from_call(*f, mode)) return false;
    items.prune(1);
    return true;
  }
  int32_t kind = repeat_bits_of(repeat_kinds, first);
  if (kind < 0) return false;
  mode = kind;
  items.prune(1);
  // Takes modifiers until the first word that does not suit the kind, and leaves that word for the
  // next reader. "expand stretch-left stretch-top" gives 5 | 0x10 | 0x20 = 0x35, while "no-repeat
  // stretch-left" stops at mode 0 with stretch-left still in items.
  while (items.length) {
    const tool::value& next = items[0];
    int32_t flag = repeat_bits_of(repeat_stretch_flags, next);
    if (repeat_is_word(next, u"keep-ratio") && (kind == repeat::stretch || kind == repeat::no_repeat))
      mode |= repeat::keep_ratio;
    else if (flag >= 0 && kind == repeat::expand)
      mode |= flag;
    else
      break;
    items.prune(1);
  }
  return true;
}

tool::value repeat_to_value(int32_t mode) {
  if (mode == INT32_MIN) return tool::value();
  bool keep = mode & repeat::keep_ratio;
  switch (mode & repeat::kind_mask) {
    case repeat::no_repeat: return keep ? repeat_list({u"no-repeat", u"keep-ratio"}) : repeat_symbol(u"no-repeat");
    case repeat::repeat: return repeat_symbol(u"repeat");
    case repeat::repeat_x: return repeat_symbol(u"repeat-x");
    case repeat::repeat_y: return repeat_symbol(u"repeat-y");
    case repeat::stretch: return keep ? repeat_list({u"stretch", u"keep-ratio"}) : repeat_symbol(u"stretch");
    case repeat::expand: {
      // Flags start at bit 4, so a mode below 16 is the bare kind and is written as a single
      // symbol, not as a list.
      if (mode < 16) return repeat_symbol(u"expand");
      tool::value list = repeat_list({u"expand"});
      // This order fixes how flags are written, whatever order they were read in: 0x35 comes back
      // as expand, stretch-top, stretch-left.
      const repeat_word written[] = {{u"stretch-top", repeat::stretch_top}, {u"stretch-bottom", repeat::stretch_bottom},
                                     {u"stretch-left", repeat::stretch_left}, {u"stretch-right", repeat::stretch_right}};
      for (const repeat_word& w : written)
        if (mode & w.bits) list.push(repeat_symbol(w.text));
      return list;
    }
    default: return tool::value();
  }
}

bool flow_keyword_from_value(int32_t& code, const tool::value& v) { return parse_keyword_value(flow_names(), code, v); }

bool flow_keyword_from_text(int32_t& code, tool::wchars text) { return parse_keyword(code, text, flow_names().rows()); }

bool flow_from_value(const tool::value& v, flow_value& out) {
  // A call is kept whole as the template and only its name is checked here. row and grid share
  // code 5, the code that flow_template_from_values also sets.
  if (const tool::function_value* f = v.is_function() ? v.get_function() : nullptr) {
    tool::wchars name = f->name.to_slice();
    if (name == tool::wchars(u"row") || name == tool::wchars(u"grid"))
      out.code = 5;
    else if (name == tool::wchars(u"columns"))
      out.code = 13;
    else
      return false;
    out.layout_template = v;
    return true;
  }
  if (v.is_array()) return flow_template_from_values(v.array_items(), out);
  // A keyword sets only the code; layout_template stays as the caller had it.
  return flow_keyword_from_value(out.code, v);
}

bool flow_template_from_values(tool::slice<tool::value> items, flow_value& out) {
  // A list of one is read as the item itself, so this function and flow_from_value call each other
  // until the nesting is unwrapped. An empty list fails.
  if (items.length < 2) return items.length == 1 && flow_from_value(items[0], out);
  auto* grid = new tool::function_value;
  grid->name = u"grid";
  // call and grid refer to the same object, so rows pushed through grid below show up in the
  // stored template.
  tool::value call = tool::value::make_function(grid);
  // Each item becomes one argument: "1 2" and "3 4" make a grid call with the rows (1, 2) and (3,
  // 4).
  for (const tool::value& item : items) grid->items.push_value(flow_row(item));
  out.code = 5;
  out.layout_template = call;
  return true;
}

int32_t parse_int_or_unset(tool::wchars text) {
  int32_t n = 0;
  // The parser leaves unread characters in text, so anything after the number makes the whole text
  // unset: "12px" gives -32768. The text "-32768" cannot be told apart from unset.
  if (!tool::parse_int32(text, n, 10) || text.length) return -0x8000;
  return n;
}

int32_t parse_int_or_percent(tool::wchars text) {
  if (text.length == 0) return 0x7FFFFFFF;
  int32_t n = 0;
  if (!tool::parse_int32(text, n, 10)) n = 0;
  // The sign carries the unit: "50%" gives -50 and "50" gives 50, so "-50%" comes out as a
  // positive 50. INT32_MIN has no positive counterpart in 32 bits and becomes INT32_MAX instead of
  // overflowing.
  if (text.length && text[0] == u'%') n = n == INT32_MIN ? INT32_MAX : -n;
  return n;
}

}  // namespace html
