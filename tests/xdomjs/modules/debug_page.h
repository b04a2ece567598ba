// A page whose global D is "@debug" and whose show() writes a result as JSON, reference keys as
// "R" and undefined and big integers spelt out.
#pragma once

#include <string>

#include "xdomjs/script_view_fixture.h"

namespace script_test {

struct debug_page : scripted_page {
  explicit debug_page(const std::string& markup = "<html><body></body></html>", const char* url = "http://app/page.htm",
                      serving_view* host = nullptr)
      : scripted_page(markup, url, host) {
    eval("globalThis.D = evalModule('export * from \"@debug\"');"
         "globalThis.show = v => JSON.stringify(v, (k, x) => k === 'reference' ? 'R' :"
         " x === undefined ? 'undefined' : typeof x === 'bigint' ? x + 'n' : x);");
  }
  std::string shown(const std::string& expression) { return eval(("show(" + expression + ")").c_str()); }
};

}  // namespace script_test
