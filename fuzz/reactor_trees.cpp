// Fuzzes the reactor: a script generated from the bytes makes vnode trees (elements with props
// of every kind, fragments, class and function components, signals, arrays, deep chains,
// hand-made and malformed arrays, kids that contain themselves) and builds, patches and
// re-renders them into a small document, whose posted re-renders are then run. Every step
// either works or throws a script error: nothing crashes, hangs or leaks, and the document
// stays a tree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "script_page.h"
#include "support/reactor_calls.h"
#include "xdomjs/runtime/xview.h"

namespace {

const char* const prelude =
    "var s = Reactor.signal(0);"
    "class K { render(p, k) { return <section class={p && p.c}>{s.value}{k}</section> } componentDidCatch() { return true } }"
    "class Bad { render() { return this.r } }"
    "function F(p, k) { return <>{k}{p && p.x}</> }"
    "function L() { return [<i/>, 'l'] }"
    "function Loop() { return <Loop/> }"
    "var v = [], rows = [];";

class generator {
public:
  generator(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  std::string script() {
    std::string out;
    for (int n = 0; n < 24 && p_ < end_; ++n) out += "try {" + step() + "} catch (e) {}\n";
    return out;
  }

private:
  uint8_t next() { return p_ < end_ ? *p_++ : 0; }
  std::string pick(std::initializer_list<const char*> words) { return words.begin()[next() % words.size()]; }
  std::string index() { return std::to_string(next() % 6); }

  std::string step() {
    switch (next() % 12) {
      case 0: return "v.push(" + node(0) + ")";
      case 1: return "build(v[" + index() + "]" + (next() % 2 ? ", true" : "") + ")";
      case 2: return "patch('root', <div id='root'>{v[" + index() + "]}</div>" + (next() % 2 ? ", true" : "") + ")";
      case 3: return "patch('root', [" + node(0) + ", v[" + index() + "]])";
      case 4: return "Reactor.kidsOf(v[" + index() + "]).push(v[" + index() + "])";
      case 5: return "v[" + index() + "]" + pick({".push(1)", ".length = 2", "[1] = 5", "[2] = 'k'", ".pop()"});
      case 6: return "s.value = " + std::to_string(next());
      case 7: {
        std::string n = std::to_string(next() % 40);
        return "rows = Array.from({length: " + n + "}, (_, i) => <li key={'k' + ((i * " + std::to_string(next() % 7 + 1) +
               ") % " + n + ")}>{i}</li>); patch('root', <div id='root'><ul>{rows}</ul></div>)";
      }
      case 8: return "var d = <b/>; for (let i = 0; i < " + std::to_string(next() * 8) + "; i++) d = <i>{d}</i>; v.push(d)";
      case 9: return "update(" + pick({"'root'", "'k1'", "'k2'"}) + ", {c: " + std::to_string(next() % 3) + "})";
      case 10: return "v.push(JSX(" + pick({"'p'", "K", "F", "7", "null", "Loop"}) + ", " + pick({"null", "{}", "1", "[]"}) + ", " +
                      pick({"null", "[]", "'x'", "[v[0]]", "new Proxy([], {})"}) + "))";
      default: return "Bad.prototype.r = " + pick({"<p/>", "'x'", "<>f</>", "null", "<K/>"}) + "; build(<Bad/>)";
    }
  }

  std::string node(int depth) {
    switch (next() % 9) {
      case 0: return pick({"'text'", "0", "true", "false", "null", "undefined", "[1, [2]]", "{}"});
      case 1: return "<K id='k" + std::to_string(next() % 3) + "' c='x'>" + kids(depth) + "</K>";
      case 2: return "<F x={1}>" + kids(depth) + "</F>";
      case 3: return "<L/>";
      case 4: return "<>" + kids(depth) + "</>";
      case 5: return "v[" + index() + "]";
      default: {
        std::string tag = pick({"p", "div", "input", "option", "button", "span"});
        return "<" + tag + " " + props() + ">" + kids(depth) + "</" + tag + ">";
      }
    }
  }

  std::string props() {
    std::string out;
    for (int n = next() % 4; n > 0; --n)
      out += pick({"id='a' ", "key={1} ", "class='c' ", "value={[1]} ", "value='v' ", "type='text' ", "state-checked ",
                   "disabled='no' ", "style={{color: 'red', marginTop: 2}} ", "style='x' ", "onClick={() => 1} ",
                   "title={() => 'T'} ", "var={globalThis.last} ", "data={{}} ", "styleset={1} ", "state-html='<b>h</b>' ",
                   "hidden={false} ", "n={1.5} "});
    return out;
  }

  std::string kids(int depth) {
    std::string out;
    if (depth >= 4) return out;
    for (int n = next() % 4; n > 0; --n) out += next() % 3 ? "{" + node(depth + 1) + "}" : "x";
    return out;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

// One script view with a small document for the whole run, with the reactor's calls.
struct fuzz_page : fuzz_script_page {
  fuzz_page() : fuzz_script_page("<html><body><div id=root></div></body></html>") {
    test_support::install_reactor_calls(ctx);
    run(prelude);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_page page;
  page.run(generator(data, size).script());
  // The posted mounts and re-renders run, a bounded number of times.
  for (int round = 0; round < 4; ++round) {
    page.view->update(false);
    page.view->drain_posted(false);
  }
  page.run("v.length = 0; rows = []; patch('root', <div id='root'/>)");
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
