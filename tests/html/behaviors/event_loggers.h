// Behavior-event loggers for the control tests: each notes the events that reach its element
// while they bubble as "id:name(reason)" or "id:code(reason)".
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/view/event.h"

namespace controls_test {

// Logs the behavior events its element sees while they bubble.
class event_logger : public html::ctl {
public:
  event_logger(std::string& log, std::string id) : log(log), id(std::move(id)) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.target.ptr() != e) return false;
    static const char* const names[] = {"click", "press", "change", "changing"};
    int code = ev.get_type();
    if (code > 3) return false;
    if (!log.empty()) log += ' ';
    log += id + ":" + names[code] + "(" + std::to_string(ev.get_reason()) + ")";
    return false;
  }
  std::string& log;
  std::string id;
};

// Logs the behavior events of the given codes that reach its element as "id:code(reason)";
// with take set it answers them handled, so that no default acts on them.
class code_logger : public html::ctl {
public:
  code_logger(std::string& log, std::string id, std::initializer_list<int> codes, bool take = false)
      : log(log), id(std::move(id)), codes(codes), take(take) {
    subscriptions = 0x100;
  }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.target.ptr() != e || std::find(codes.begin(), codes.end(), ev.get_type()) == codes.end())
      return false;
    if (!log.empty()) log += ' ';
    log += id + ":" + std::to_string(ev.get_type()) + "(" + std::to_string(ev.get_reason()) + ")";
    return take;
  }
  std::string& log;
  std::string id;
  std::vector<int> codes;
  bool take;
};

}  // namespace controls_test
