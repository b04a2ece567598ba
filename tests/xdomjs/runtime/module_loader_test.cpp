// Module names as a table of rules, and modules loaded through the document's view: once per
// context, bare names through package files, errors as reference errors, compile errors
// reported once and rejecting with the SyntaxError, and the synchronous import.
#include "xdomjs/runtime/module_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using script_test::scripted_page;

TEST(ModuleNames, ResolveByTheRules) {
  std::map<std::string, std::string> files = {
      {"http://app/modules/lodash/package.json", R"({"main": "dist/lodash"})"},
      {"http://app/modules/esm/package.json", R"({"name": "esm", "main": "lib/index.mjs"})"},
      {"http://app/modules/nomain/package.json", R"({"name": "nomain"})"},
      {"http://app/modules/broken/package.json", "{ not json"},
      {"http://app/modules/odd/package.json", R"({"main": 7})"},
  };
  std::vector<std::string> reads;
  // Stands in for the view: it records each URL asked for and answers an empty string for a file
  // that is not in the map.
  auto read = [&](tool::chars url) {
    reads.emplace_back(url.start, url.length);
    auto found = files.find(reads.back());
    return found == files.end() ? tool::string() : tool::string(found->second.c_str());
  };
  tool::url document("http://app/index.htm");
  // A name with neither slash nor extension is looked up under modules/ beside the document,
  // whatever the base is; the others go by the base, and ".js" is added where no extension is
  // given. So "lodash" reads main "dist/lodash" and ends at dist/lodash.js, while "lodash.js" and
  // "lib/z" stay in the base's folder. A package file that is missing, is no JSON, or has no main
  // or one that is no string leads to index.js. "@sys" stays as it is, but "@scope/pkg" has a
  // slash and is resolved like a path.
  struct row {
    const char* requested;
    const char* base;
    const char* expected;
  } rows[] = {
      {"@sys", "this://app/js/main.js", "@sys"},
      {"@scope/pkg", "this://app/js/main.js", "this://app/js/@scope/pkg.js"},
      {"./util", "this://app/js/main.js", "this://app/js/util.js"},
      {"./util.mjs", "this://app/js/main.js", "this://app/js/util.mjs"},
      {"../x.json", "this://app/js/main.js", "this://app/x.json"},
      {"lib/z", "this://app/js/main.js", "this://app/js/lib/z.js"},
      {"lodash.js", "this://app/js/main.js", "this://app/js/lodash.js"},
      {"https://cdn.example/m.js", "this://app/js/main.js", "https://cdn.example/m.js"},
      {"data:text/javascript,export default 1", "this://app/js/main.js", "data:text/javascript,export default 1"},
      {"lodash", "this://app/js/main.js", "http://app/modules/lodash/dist/lodash.js"},
      {"esm", "", "http://app/modules/esm/lib/index.mjs"},
      {"nomain", "", "http://app/modules/nomain/index.js"},
      {"missing", "", "http://app/modules/missing/index.js"},
      {"broken", "", "http://app/modules/broken/index.js"},
      {"odd", "", "http://app/modules/odd/index.js"},
  };
  for (const row& r : rows) {
    tool::string got = qjs::resolve_module_specifier(tool::chars(r.requested), tool::chars(r.requested), tool::chars(r.base),
                                                     document, read);
    EXPECT_STREQ(got.c_str(), r.expected) << r.requested;
  }
  // The rows before "lodash" must not read a package file; if one did, its URL would be first
  // here.
  EXPECT_EQ(reads.front(), "http://app/modules/lodash/package.json");
}

class Modules : public ::testing::Test {
protected:
  Modules() {
    // Sources are keyed by the resolved URL, so these imports succeed only if './util' gains its
    // extension and 'lodash' goes through its package file. The result is twice(21), which is 42.
    page.view->sources["http://app/js/main.js"] =
        "import { twice } from './util'; import * as lo from 'lodash'; globalThis.result = twice(lo.base);";
    // The body counts its own runs, which tells a second evaluation apart from a second use of the
    // same module.
    page.view->sources["http://app/js/util.js"] = "globalThis.util_runs = (globalThis.util_runs || 0) + 1;"
                                                  "export function twice(x) { return 2 * x; }";
    page.view->sources["http://app/modules/lodash/package.json"] = R"({"main": "dist/lodash"})";
    page.view->sources["http://app/modules/lodash/dist/lodash.js"] = "export const base = 21;";
    page.view->sources["http://app/js/bad.js"] = "export const = ;";
    page.view->sources["http://app/js/uses_bad.js"] = "import { x } from './bad.js';";
  }
  // Counts the requests the view served for exactly this URL, so repeated loads add up.
  int loads_of(const std::string& url) {
    int n = 0;
    for (const std::string& u : page.view->served) n += u == url;
    return n;
  }
  scripted_page page{"<html><body></body></html>", "http://app/index.htm"};
};

TEST_F(Modules, ImportsResolveLoadAndEvaluateOncePerContext) {
  // The relative name is resolved against the document's URL. The load is synchronous: the result
  // is there on the next line without the test running any jobs.
  qjs::hvalue first = page.ctx->load_module_url(tool::chars("js/main.js"));
  EXPECT_EQ(page.eval("globalThis.result"), "42");
  page.eval("import('./js/util.js').then(m => globalThis.again = m.twice(5))");
  qjs::hvalue second = page.ctx->load_module_url(tool::chars("http://app/js/main.js"));
  // The relative and the absolute spelling meet in one URL, so both calls give the same object.
  // Likewise the dynamic import of util.js finds the module that main.js brought in, and its run
  // counter stays at 1.
  EXPECT_TRUE(first.same(second));
  EXPECT_EQ(page.eval("globalThis.util_runs"), "1");
  EXPECT_EQ(loads_of("http://app/js/util.js"), 1);
  EXPECT_EQ(loads_of("http://app/js/main.js"), 1);
  EXPECT_TRUE(page.view->sink->lines.empty()) << page.view->sink->all();
}

TEST_F(Modules, FailuresAreReferenceErrorsAndCompileErrorsAreReportedOnce) {
  // Each import settles in a job of its own time, and its outcome is pushed as text, so the list
  // shows both the kind of error and the order.
  page.eval("globalThis.errors = [];"
            "for (const name of ['@nope', './absent.js', './js/bad.js', './js/uses_bad.js'])"
            "  import(name).then(() => errors.push('loaded ' + name), e => errors.push(String(e)));");
  JSContext* job_ctx = nullptr;
  // Drains the whole queue, as promise callbacks can queue further jobs; idle_pump would stop
  // after ten. The call gives 0 when nothing is left and a negative number when a job throws, and
  // both end the loop.
  while (JS_ExecutePendingJob(JS_GetRuntime(page.js()), &job_ctx) > 0) {
  }
  // The last two entries are equal because uses_bad.js is valid itself and fails with the error of
  // the bad.js it imports.
  EXPECT_EQ(page.eval("errors.join('|')"),
            "ReferenceError: Unknown built-in module '@nope'|"
            "ReferenceError: Unknown module 'http://app/absent.js'|"
            "SyntaxError: variable name expected|SyntaxError: variable name expected");
  std::string out = page.view->sink->all();
  EXPECT_NE(out.find("SyntaxError"), std::string::npos) << out;
}

TEST_F(Modules, TheModuleUrlResolverRedirectsImports) {
  // The resolver answers a new specifier, or undefined to leave the name alone. The new one is
  // still relative and goes through the usual resolution. Adopting hands the reference from
  // eval_script to the context's handle.
  page.ctx->module_url_resolver =
      qjs::hvalue::adopt(page.ctx->eval_script(tool::chars("n => n === 'virtual' ? './js/util.js' : undefined"), "r.js"));
  page.eval("import('virtual').then(m => globalThis.v = m.twice(4))");
  JSContext* job_ctx = nullptr;
  while (JS_ExecutePendingJob(JS_GetRuntime(page.js()), &job_ctx) > 0) {
  }
  // 'virtual' ended at util.js, whose twice(4) is 8.
  EXPECT_EQ(page.eval("globalThis.v"), "8");
}

TEST_F(Modules, ASynchronousImportOfAMissingModuleAnswersUndefined) {
  qjs::hvalue missing = page.ctx->load_module_url(tool::chars("js/nothing.js"));
  // The caller gets undefined, not an exception; the failure itself shows only in the report
  // below.
  EXPECT_TRUE(JS_IsUndefined(missing.get()));
  // The rejection is reported once the jobs have run and no handler took it.
  qjs::idle_pump();
  std::string out = page.view->sink->all();
  EXPECT_NE(out.find("Unhandled promise rejection"), std::string::npos) << out;
}

}  // namespace
