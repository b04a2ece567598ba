// A script that waits for its file work in a loop of its own: Window.this.doEvent("I/O") runs
// the thread's event loop and the script jobs, so the promise forms settle inside the loop,
// without a window message.
#include <filesystem>
#include <fstream>

#include "../sys_page.h"
#include "xdomjs/modules/window_script_fixture.h"
#include "xdomjs/runtime/module_loader.h"

namespace {

class SysDoEvent : public WindowScriptFixture {
protected:
  sys_test::features_option option{15};
};

TEST_F(SysDoEvent, PromiseFormsSettleInsideTheScriptsOwnLoop) {
  open_page("<html><body><script>var log = [];</script></body></html>");
  std::ofstream(folder / "a.txt") << "hello";
  qjs::context* c = qjs::context_of(w->get_document());
  ASSERT_TRUE(c);
  JSContext* ctx = c->engine_context();
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "sys", qjs::import_module_sync(ctx, "@sys"));
  JS_SetPropertyStr(ctx, global, "dir", JS_NewString(ctx, folder.string().c_str()));
  JS_FreeValue(ctx, global);
  EXPECT_EQ(eval("sys.fs.readFile(dir + '/a.txt').then(b => log.push(b.byteLength));"
                 " sys.fs.stat(dir + '/missing').catch(e => log.push(e.errno));"
                 " let turns = 0; while (log.length < 2 && turns < 200000) { Window.this.doEvent('I/O'); ++turns; }"
                 " log.sort().join()"),
            "-4058,5");
}

}  // namespace
