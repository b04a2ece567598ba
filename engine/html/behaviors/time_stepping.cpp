// The answer to the masked edit's request to step a group of the time input: the hour, minute or
// second moves on a whole instant, so that it carries into the next larger field and wraps past
// midnight; the designator and unknown groups are left to the masked edit.
#include <cstdint>

#include "tool/time/date_time.h"

#include "html/behaviors/time_ctl.h"

namespace html::behavior {

namespace {

// The field's new value for a step: -2 its least, -1 and 1 one down and up, 2 its most; false for
// any other step.
bool stepped_field(int step, int32_t from, int32_t most, int32_t& out) {
  switch (step) {
    case -2: out = 0; return true;
    case -1: out = from - 1; return true;
    case 1: out = from + 1; return true;
    case 2: out = most; return true;
    default: return false;
  }
}

}  // namespace

bool time_ctl::step_group(const time_layout& layout, tool::value& values, uint32_t request) {
  int index = int(request & 0xFFFF);
  int step = int16_t(uint16_t(request >> 16));
  clock_time t;
  time_groups at = group_values_to_time(layout, values, t);
  tool::date_time instant;
  tool::date_time::parts p;
  p.year = 2000;
  p.month = p.day = 1;
  bool built = instant_on(p, t, instant);
  // The fields as the instant carried them, so that an unset field steps from what it became.
  p = instant.to_parts();
  bool (tool::date_time::*set_field)(int) = nullptr;
  int32_t from = 0, most = 59;
  if (index == at.hour) set_field = &tool::date_time::set_hour, from = p.hour, most = 23;
  else if (index == at.minute) set_field = &tool::date_time::set_minute, from = p.minute;
  else if (index == at.second) set_field = &tool::date_time::set_second, from = p.second;
  else return false;
  if (!built) {
    // Fields the ticks cannot hold make no time.
    values = tool::value();
    return true;
  }
  int32_t to = 0;
  if (stepped_field(step, from, most, to)) (instant.*set_field)(to);
  p = instant.to_parts();
  values = time_to_group_values(layout, clock_time{p.hour, p.minute, p.second, 0});
  return true;
}

}  // namespace html::behavior
