// The answer of a hit-test handler as a window hit-test code: a number as it is, or one of the
// region names, compared exactly.
#include "html/view/event.h"

namespace html {

namespace {

struct hit_test_name {
  const char16_t* name;
  int code;
};

constexpr hit_test_name hit_test_names[] = {
    {u"transparent", -1}, {u"nowhere", 0},     {u"client", 1},       {u"caption", 2},
    {u"sysmenu", 3},      {u"minbutton", 8},   {u"maxbutton", 9},    {u"left", 10},
    {u"right", 11},       {u"top", 12},        {u"topleft", 13},     {u"topright", 14},
    {u"bottom", 15},      {u"bottomleft", 16}, {u"bottomright", 17}, {u"auto", 18},
    {u"close", 20},
};

}  // namespace

int event::get_hit_test_code() const {
  if (data.type() == tool::value::t_int) return data.get_int32();
  if (!data.is_string()) return 0;
  tool::wchars text = data.get_chars();
  for (const hit_test_name& n : hit_test_names)
    if (text == tool::wchars(n.name)) return n.code;
  return 0;
}

}  // namespace html
