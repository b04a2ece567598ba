// A real npm package imported by its bare name: lodash-es, unpacked from the registry at
// configure time and served as the "modules/" folder beside the document. Its package file's
// ES-module "main" leads to lodash.js, which imports hundreds of modules of its own.
#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

TEST(NpmModules, ABarePackageNameImportsTheRealPackage) {
  scripted_page page("<html><body></body></html>", "http://app/index.htm");
  page.view->folders["http://app/modules/lodash-es/"] = VELKO_LODASH_ES_DIR;
  page.eval("import('lodash-es').then(_ => globalThis.result = _.chunk([1, 2, 3, 4, 5], 2).join('|') + ' ' +"
            "  _.camelCase('script runtime core'), e => globalThis.result = String(e))");
  JSContext* job_ctx = nullptr;
  while (JS_ExecutePendingJob(JS_GetRuntime(page.js()), &job_ctx) > 0) {
  }
  EXPECT_EQ(page.eval("globalThis.result"), "1,2|3,4|5 scriptRuntimeCore");
  int package_reads = 0;
  for (const std::string& url : page.view->served) package_reads += url == "http://app/modules/lodash-es/package.json";
  EXPECT_EQ(package_reads, 1);
  EXPECT_TRUE(page.view->sink->lines.empty()) << page.view->sink->all();
}

}  // namespace
