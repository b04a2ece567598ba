// Fuzzes Graphics.Text: a script generated from the bytes makes texts (with class names, host
// elements and wrong arguments), sets their characters, style, font and class to picked or raw
// text, lays them out for edge widths and heights (NaN, infinities, huge and negative numbers,
// text, symbols) and reads every measure and line. Every call works or throws a script error:
// nothing crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "script_bytes.h"
#include "script_runtime.h"

namespace {

const char* const text_prelude =
    "var hosts = [document.body, document.getElementById('a'), document];"
    "var texts = [new Graphics.Text('Hello wide world'), new Graphics.Text('', 'c'), new Graphics.Text('x', hosts[1])];";

class text_call_generator {
public:
  text_call_generator(const uint8_t* data, size_t size) : in_(data, size) {}

  std::string script() {
    return in_.tried_steps(24, [this] { return call(); });
  }

private:
  uint8_t next() { return in_.next(); }
  std::string pick(std::initializer_list<const char*> words) { return in_.pick(words); }
  std::string text() { return "texts[" + std::to_string(next() % 3) + "]"; }
  std::string number() {
    return pick({"0", "1", "-1", "7", "40", "300", "0.3", "NaN", "Infinity", "-Infinity", "1e30", "-1e30", "2 ** 31",
                 "-(2 ** 31)", "'12'", "null", "undefined", "Symbol()", "{}", "[]", "true"});
  }
  // Picked CSS, or up to 32 raw bytes as a script string of code units.
  std::string words() {
    if (next() % 2)
      return pick({"'font-size: 40px'", "'font: bold 12px serif'", "'white-space: nowrap'", "'width: 10px; height: 5px'",
                   "'line-height: 0'", "'font-size: 1e9px'", "'letter-spacing: -1e9px'", "'}{;'", "'no such font text'",
                   "'c'", "''"});
    std::string out = "'";
    for (int n = next() % 32; n > 0; --n) {
      unsigned code = next();
      if (next() % 2) code <<= 8;
      char unit[8];
      std::snprintf(unit, sizeof unit, "\\u%04x", code);
      out += unit;
    }
    return out + "'";
  }
  std::string call() {
    std::string self = text();
    switch (next() % 11) {
      case 0: return "texts[" + std::to_string(next() % 3) + "] = new Graphics.Text(" + words() + ", " +
                     pick({"'c'", "hosts[0]", "hosts[1]", "hosts[2]", "1", "{}"}) + ")";
      case 1: return self + ".chars = " + words();
      case 2: return self + ".style = " + words();
      case 3: return self + ".font = " + words();
      case 4: return self + ".class = " + words();
      case 5: return self + ".width(" + number() + ").lines";
      case 6: return self + ".height(" + number() + ").width()";
      case 7: return self + ".lineMetrics(" + number() + ")";
      case 8: return self + ".lineChars(" + number() + ")";
      case 9: return "[" + self + ".lines, " + self + ".width(), " + self + ".height(), " + self + ".font, " + self +
                     ".style, " + self + ".class, " + self + ".chars]";
      default: return "hosts[1].remove?.()";
    }
  }

  fuzz_script_bytes in_;
};

struct text_page {
  text_page() : view(fuzz_script_view(tool::chars("<html><body><div id=a>a</div></body></html>"))) {
    ctx = view->get_document()->script_context.get();
    fuzz_run_script(ctx, text_prelude);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static text_page page;
  fuzz_run_script(page.ctx, text_call_generator(data, size).script());
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
