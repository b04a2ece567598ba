// Fuzzes the JSX compiler: random text, or JSX generated from the bytes (elements, shorthands,
// attributes, spreads, bindings, entities, text, child expressions and translation marks), is
// compiled (never run) with or without translation hooks installed, one of which may throw.
// Compiling either succeeds or leaves an error pending; it never crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "script_runtime.h"

namespace {

class generator {
public:
  generator(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

  std::string element(int depth) {
    std::string out = "<" + pick({"p", "div", "Foo", "Ui-Button", "x-y", "", "@b", "class"});
    if (out == "<") return out + ">" + content(depth) + "</>";
    std::string tag = out.substr(out[1] == '@' ? 2 : 1);
    for (int n = next() % 5; n > 0; --n) out += " " + attribute();
    if (next() % 4 == 0) return out + "/>";
    out += ">" + content(depth) + "</" + (next() % 16 ? tag : pick({"q", ""})) + ">";
    return out;
  }

private:
  uint8_t next() { return p_ < end_ ? *p_++ : 0; }
  std::string pick(std::initializer_list<const char*> words) {
    return words.begin()[next() % words.size()];
  }
  std::string attribute() {
    return pick({"#id", "|kind", "(name)", ".big", "@", "{...o}", "{o}", "a='x'", "@t='Hi'", "n=1", "b={1 + 2}",
                 "t=`x${1}`", "var={o.x}", "var={o[{k: 1}.k]}", "var={a, b}", "d", "data-x=\"1\"", "u=null", "=", "/"});
  }
  std::string content(int depth) {
    std::string out;
    for (int n = next() % 4; n > 0; --n) {
      switch (next() % 6) {
        case 0: out += pick({"Hi ", "a &amp; b", "&#65;", "&#x1F600;", "&nope;", "&", "\r\n  ", " x > y }"}); break;
        case 1: out += pick({"{1}", "{}", "{/* c */}", "{<b/>}", "{a ? <i/> : 'x'}", "{"}); break;
        case 2: if (depth < 8) out += element(depth + 1); break;
        case 3: out += pick({"@'save'", "__LINE__", "__FUNC__"}); break;
        default: out += pick({"\xff", "\xe2\x82", "é", "<", "</"}); break;
      }
    }
    return out;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  JSRuntime* rt = fuzz_script_runtime();
  // The first byte picks generated or raw text and which hooks are installed.
  uint8_t mode = data[0];
  std::string text = mode & 1 ? generator(data + 1, size - 1).element(0)
                              : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  JSContext* ctx = JS_NewContext(rt);
  JS_InitJSXFunction(ctx);
  static const char* const hooks[] = {
      "",
      "JSX_translateText = (t, n, k) => t + '!'; JSX_translateNode = (v, t) => v; JSX_translateTags = {p: 1}",
      "JSX_translateText = () => { throw new Error('x') }; JSX_translateTags = 'p'",
      "JSX_translateText = () => 5",
  };
  const char* hook = hooks[(mode >> 1) % 4];
  JS_FreeValue(ctx, JS_Eval(ctx, hook, strlen(hook), "hooks.js", JS_EVAL_TYPE_GLOBAL));
  int flags = (mode & 8 ? JS_EVAL_TYPE_MODULE : JS_EVAL_TYPE_GLOBAL) | JS_EVAL_FLAG_COMPILE_ONLY;
  JSValue compiled = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.jsx", flags);
  if (JS_IsException(compiled))
    JS_FreeValue(ctx, JS_GetException(ctx));
  else
    JS_FreeValue(ctx, compiled);
  JS_FreeContext(ctx);
  JS_RunGC(rt);
  return 0;
}
