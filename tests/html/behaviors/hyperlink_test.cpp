// The link of a settings dialog: Tab reaches it, Enter and Space raise the link click (128)
// while a press dragged off it raises none, and its value is its resolved "href".
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "settings_dialog.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/hyperlink.h"

namespace {

using controls_test::controls_page;
namespace keys = html::behavior::keys;

struct link_page {
  link_page() : page(controls_test::settings_dialog_page) {
    // Taken, so that the test page does not navigate.
    page.at(u"about")->attach_behavior(page.v(), new controls_test::code_logger(log, "about", {128}, true));
    page.settle();
  }
  std::string take() {
    page.settle();
    return std::exchange(log, std::string());
  }
  std::string log;
  controls_page page;
};

TEST(Hyperlink, TabReachesTheLinkAndEnterOrSpaceClicksIt) {
  link_page l;
  l.page.v()->set_focus(l.page.at(u"scale"), 0, false);
  l.page.key(258);
  EXPECT_EQ(l.page.v()->focus_element.ptr(), l.page.at(u"about")) << "Tab from the number input reaches the link";
  l.page.key(keys::enter);
  EXPECT_EQ(l.take(), "about:128(1)");
  l.page.key(keys::space);
  EXPECT_EQ(l.take(), "about:128(1)");
  // A key up of another key than the one pressed forgets the press.
  l.page.v()->on_key(0, keys::space, 0, 0);
  l.page.v()->on_key(1, 'a', 0, 0);
  l.page.v()->on_key(1, keys::space, 0, 0);
  EXPECT_EQ(l.take(), "");
  // With Ctrl held Space is no press.
  l.page.key(keys::space, keys::ctrl);
  EXPECT_EQ(l.take(), "");
  l.page.key(258);
  EXPECT_EQ(l.page.v()->focus_element.ptr(), l.page.at(u"bare")) << "a disabled link is passed over";
}

TEST(Hyperlink, PressDraggedOffClicksNothing) {
  link_page l;
  gool::point on = l.page.middle(u"about"), off = l.page.middle(u"ok");
  l.page.move(on);
  l.page.down(on);
  EXPECT_EQ(l.page.v()->focus_element.ptr(), l.page.at(u"about")) << "the press focuses the link";
  l.page.move(off, 1);
  l.page.up(off);
  EXPECT_EQ(l.take(), "") << "released off the link";
  l.page.move(on);
  l.page.down(on);
  l.page.move(off, 1);
  l.page.move(on, 1);
  l.page.up(on);
  EXPECT_EQ(l.take(), "about:128(0)") << "dragged off and back";
}

TEST(Hyperlink, ValueIsTheResolvedHref) {
  link_page l;
  EXPECT_EQ(l.page.value_text(u"about"), "test://layout.htm/about.htm");
  EXPECT_EQ(l.page.value_text(u"off"), "#x") << "an anchor as written";
  EXPECT_EQ(l.page.value_text(u"bare"), "");
  EXPECT_TRUE(l.page.v()->set_element_value(l.page.at(u"bare"), tool::value::make_string(u"#top")));
  EXPECT_EQ(l.page.value_text(u"bare"), "#top");
  EXPECT_TRUE(l.page.v()->set_element_value(l.page.at(u"bare"), tool::value()));
  EXPECT_FALSE(l.page.at(u"bare")->attributes.has(html::attribute::id_href));
  // The click call and the activation raise the link click too.
  html::method_params call;
  call.call_kind = html::method_params::click;
  html::ctl* link = nullptr;
  for (html::ctl* b = l.page.at(u"about")->behaviors.ptr(); b; b = b->next.ptr())
    if (dynamic_cast<html::behavior::hyperlink_ctl*>(b)) link = b;
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->call_method(l.page.v(), l.page.at(u"about"), call));
  EXPECT_EQ(l.take(), "about:128(0)");
}

}  // namespace
