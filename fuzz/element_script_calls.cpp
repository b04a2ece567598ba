// Fuzzes the Element members that reach the view's popups, take-off, animations and timers: a
// script generated from the bytes calls popupAt, popupFor, popup, takeOff, animate, morphContent,
// replaceContent and timer on a small document with edge values (NaN, infinities, huge and
// negative numbers, symbols, throwing getters, steps that answer anything or throw, JSX nodes),
// and the view's animations and timers then run for a bounded while. Every call works or throws
// a script error: nothing crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "html/view/view.h"
#include "script_bytes.h"
#include "script_runtime.h"

namespace {

const char* const calls_prelude =
    "var els = [document.getElementById('a'), document.getElementById('b'), document.body];"
    "var n = 0;"
    "var steps = [() => true, () => false, (p) => p < 0.5, () => { throw 1 }, function () { return this.timer(0, steps[4]) },"
    "  () => els[0].animate(() => false, {duration: 5})];"
    "var thrower = { get duration() { throw 2 }, get x() { throw 3 } };";

class call_generator {
public:
  call_generator(const uint8_t* data, size_t size) : in_(data, size) {}

  std::string script() {
    return in_.tried_steps(16, [this] { return call(); });
  }

private:
  uint8_t next() { return in_.next(); }
  std::string pick(std::initializer_list<const char*> words) { return in_.pick(words); }
  std::string element() { return "els[" + std::to_string(next() % 3) + "]"; }
  std::string number() {
    return pick({"0", "1", "-1", "7", "16", "300", "0.3", "NaN", "Infinity", "-Infinity", "1e300", "-1e300", "2 ** 31",
                 "-(2 ** 31)", "2 ** 32 + 5", "'12'", "null", "undefined", "Symbol()", "{}", "[]", "true"});
  }
  std::string step() { return pick({"steps[0]", "steps[1]", "steps[2]", "steps[3]", "steps[4]", "steps[5]", "'x'", "null"}); }
  std::string word() {
    return pick({"'blend'", "'slide-left'", "'remove-top'", "'none'", "'x'", "'linear'", "'ease-in'", "'attached'",
                 "'detached'", "'popup'", "'screen'", "'document'", "'window'", "'parent'", "'inherit'", "'backward'"});
  }
  std::string options() {
    switch (next() % 4) {
      case 0: return pick({"undefined", "null", "5", "'s'", "thrower"});
      default: {
        std::string out = "{";
        for (int k = next() % 6; k > 0; --k)
          out += pick({"duration", "FPS", "ease", "effect", "direction", "x", "y", "width", "height", "anchorAt", "popupAt",
                       "animationType", "animationHeading", "animationAxis", "animationDuration", "relativeTo", "window",
                       "alignment"}) +
                 ": " + (next() % 2 ? number() : word()) + ", ";
        return out + "}";
      }
    }
  }
  std::string call() {
    std::string self = next() % 16 ? element() : pick({"null", "{}", "document"});
    auto member = [&](const char* name, const std::string& args) {
      return "Element.prototype." + std::string(name) + ".call(" + self + (args.empty() ? "" : ", ") + args + ")";
    };
    switch (next() % 9) {
      case 0: return member("popupAt", number() + ", " + number() + ", " + number());
      case 1: return member("popupFor", element() + ", " + number() + ", " + number());
      case 2: return member("popup", pick({"els[0]", "els[1]", "<div>p</div>", "5"}) + ", " + options());
      case 3: return member("takeOff", options());
      case 4: return member("animate", step() + ", " + options() + ", " + pick({"undefined", "() => n++", "steps[3]"}));
      case 5: return member("morphContent", step() + ", " + options());
      case 6: return member("replaceContent", pick({"steps[0]", "steps[3]", "<p>r</p>", "7"}) + ", " + options());
      case 7: return member("timer", number() + ", " + step());
      default: return "els[" + std::to_string(next() % 2) + "].remove?.()";
    }
  }

  fuzz_script_bytes in_;
};

// One script view with a small document for the whole run.
struct calls_page {
  calls_page() : view(fuzz_script_view(tool::chars("<html><body><div id=a>a</div><p id=b>b</p></body></html>"))) {
    ctx = view->get_document()->script_context.get();
    fuzz_run_script(ctx, calls_prelude);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static calls_page page;
  html::view* v = page.view.ptr();
  fuzz_run_script(page.ctx, call_generator(data, size).script());
  // A second of frames and the timers due in it, each timer fired at most a few times.
  uint32_t now = v->get_time();
  for (int frame = 0; frame < 64; ++frame) v->step_animations(now + 16 * uint32_t(frame + 1));
  for (int round = 0; round < 3; ++round) {
    tool::array<uint64_t> ids;
    for (const html::timer_record& r : v->element_timers) ids.push(r.id);
    for (uint64_t id : ids) v->on_timer(id);
  }
  v->stop_all_animations();
  v->clear_element_timers();
  for (size_t i = v->inline_popups.length(); i-- > 0;) v->land_element(v->inline_popups[i].ptr());
  v->drain_posted(false);
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
