// The element's hook flags follow the properties of its script object: a table of objects and
// the flags they give; getters run, and one that throws is reported and counts as no hook.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace {

namespace sf = html::script_flag;

TEST(ScriptFlags, FollowTheHooksOfTheScriptObject) {
  script_test::scripted_page page("<html><body><p id=a></p></body></html>");
  html::element* a = page.doc->find_by_id(u"a");
  page.eval("var a = document.getElementById('a'), reads = [];");
  struct {
    const char* hooks;
    uint16_t flags;
  } cases[] = {
      {"", 0},
      {"onsizechange = 1", sf::size_handler},
      {"onSizeChange = () => 0", sf::size_handler},
      {"onsizechange = 0; a.onSizeChange = 'yes'", sf::size_handler},
      {"onsizechanging = {}", sf::size_changing_handler},
      {"onSizeChanging = 1", 0},
      {"onvisibilitychange = 1; a.onContentChange = 1", sf::visibility_handler | sf::content_handler},
      {"onVisibilityChange = 1; a.oncontentchange = ''", sf::visibility_handler},
      {"paintBackground = 1; a.paintContent = 1; a.paintForeground = 1; a.paintOutline = 1",
       sf::paint_background | sf::paint_content | sf::paint_foreground | sf::paint_outline},
      {"isPointInside = () => true", sf::point_inside},
      {"paintOutline = null", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hooks);
    page.eval("for (const k of Object.keys(a)) delete a[k];");
    if (*c.hooks) page.eval(("a." + std::string(c.hooks)).c_str());
    a->script_flags = sf::mount_pending | sf::component | sf::window_listeners | 0x1FF;
    page.view->update_script_flags(*page.ctx, a);
    EXPECT_EQ(a->script_flags, c.flags | sf::mount_pending | sf::component | sf::window_listeners);
  }
}

// The second name is read only when the first is falsy; a throwing getter is reported.
TEST(ScriptFlags, GettersRunAndThrowingOnesCountAsNoHook) {
  script_test::scripted_page page("<html><body><p id=a></p></body></html>");
  html::element* a = page.doc->find_by_id(u"a");
  page.eval(
      "var a = document.getElementById('a'), reads = [];"
      "Object.defineProperty(a, 'onsizechange', { get() { reads.push('first'); return true; } });"
      "Object.defineProperty(a, 'onSizeChange', { get() { reads.push('second'); return true; } });"
      "Object.defineProperty(a, 'paintContent', { get() { throw new Error('no paint'); } });");
  page.view->update_script_flags(*page.ctx, a);
  EXPECT_EQ(a->script_flags, sf::size_handler);
  EXPECT_EQ(page.eval("reads.join()"), "first");
  EXPECT_NE(page.view->sink->all().find("no paint"), std::string::npos);
}

// An element without a script object has no hooks, and none is made for it.
TEST(ScriptFlags, NoScriptObjectNoHooks) {
  script_test::scripted_page page("<html><body><p id=a></p></body></html>");
  html::element* a = page.doc->find_by_id(u"a");
  a->script_flags = sf::paint_content | sf::mount_pending;
  page.view->update_script_flags(*page.ctx, a);
  EXPECT_EQ(a->script_flags, sf::mount_pending);
  EXPECT_EQ(a->script().get(), 0u);
}

}  // namespace
