// The view's locale, theme, default font and debug output: messages kept in debug mode until
// the first sink attaches, a sink that speaks while it is called, the input-language event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/debug_sink.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace {

// Keeps what it is told; with echo set it speaks to its view from inside output once.
class keeping_sink : public html::view_debug_output {
public:
  void output(int subsystem, int severity, tool::wchars text) override {
    texts.push_back(tool::string::construct_from_wide(text).c_str());
    if (echo && v) {
      // Cleared before the call back into the view, so a sink that is reached again does not echo
      // without end.
      echo = false;
      v->debug_output(subsystem, severity, u"echo");
    }
  }
  std::vector<std::string> texts;
  bool echo = false;
  html::view* v = nullptr;
};

TEST(ViewDebugOutput, DebugModeKeepsTheLastTwoHundredForTheFirstSink) {
  tool::handle<html::view> v(new html::view());
  tool::handle<keeping_sink> host(new keeping_sink());
  // The host sink gets messages directly, whether or not they are also kept for a later sink.
  v->host_debug_sink = host;
  v->set_debug_mode(true);
  for (int i = 0; i < 250; ++i) {
    // The digits are widened one by one because debug_output takes wide text.
    tool::ustring text;
    for (char c : std::to_string(i)) text += char16_t(c);
    v->debug_output(0, 1, text.to_slice());
  }
  EXPECT_EQ(host->texts.size(), 250u);
  tool::handle<keeping_sink> console(new keeping_sink());
  v->set_debug_output(console.ptr());
  ASSERT_EQ(console->texts.size(), 200u);
  // 250 messages into room for 200 drop the oldest 50, numbers 0 to 49, so the replay starts at
  // "50".
  EXPECT_EQ(console->texts.front(), "50");
  EXPECT_EQ(console->texts.back(), "249");
  // Attaching the sink hands over the kept messages and empties the store.
  EXPECT_EQ(v->debug_count, 0u);
  EXPECT_FALSE(v->debug_full);

  // Speaking from inside the sink goes the direct way and is kept, not back into the sink.
  console->echo = true;
  console->v = v.ptr();
  v->debug_output(2, 2, u"outer");
  EXPECT_EQ(console->texts.back(), "outer");
  EXPECT_EQ(host->texts.back(), "echo");
  // The echo is the one message kept: "outer" went to the console, and what is said during that
  // call goes to the host and into the store.
  EXPECT_EQ(v->debug_count, 1u);

  // Out of debug mode nothing is kept.
  tool::handle<html::view> quiet(new html::view());
  quiet->set_debug_mode(false);
  quiet->host_debug_sink = host;
  quiet->debug_output(0, 0, u"x");
  EXPECT_EQ(quiet->debug_count, 0u);
  EXPECT_EQ(host->texts.back(), "x");
}

class lang_logger : public html::ctl {
public:
  lang_logger() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // Looks at the event on its way up only, and keeps the language name that it carries as data.
    if (!e.is_sinking() && e.get_type() == html::event_behavior::type_input_lang_change)
      seen = tool::string::construct_from_wide(e.get_data().get_string().to_slice()).c_str();
    return false;
  }
  std::string seen;
};

TEST(ViewLocale, LocaleThemeAndTheInputLanguageEvent) {
  tool::handle<html::view> parent(new html::view());
  tool::handle<html::view> v(new html::view());
  v->set_parent_view(parent.ptr());
  EXPECT_TRUE(parent->get_view_theme().is_empty());
  EXPECT_TRUE(v->get_view_theme().is_empty());
  // Without a locale of its own the view answers the system's, which is expected to have no
  // capital letters.
  EXPECT_EQ(v->get_locale(), v->get_system_locale());
  for (char16_t c : v->get_system_locale().to_slice()) EXPECT_FALSE(c >= u'A' && c <= u'Z');

  tool::handle<html::document> d(new html::document(u"file:///l.htm", html::tag::id_html));
  // The document is put in place by hand, without a load, so both the view's pointer and
  // attach_view are needed to join the two.
  v->current_document = d;
  d->attach_view(v.ptr());
  html::element_handle input(new html::element(html::tag::id_div));
  d->append_child(input, v.ptr());
  tool::handle<lang_logger> logger(new lang_logger());
  input->attach_behavior(v.ptr(), logger.ptr());
  // Set directly rather than through set_focus; the input-language event goes to the element with
  // the focus, which here carries the logger.
  v->focus_element = input.ptr();
  v->set_locale(u"de-de");
  EXPECT_EQ(v->get_locale(), tool::ustring(u"de-de"));
  // The locale changes at once, but the event is posted and arrives in do_idle.
  EXPECT_EQ(logger->seen, "");
  v->do_idle();
  EXPECT_EQ(logger->seen, "de-de");
  // Unloads the document while the view, the element and the logger are all still alive.
  v->unload_document(true);
}

TEST(ViewLocale, TheDefaultFontIsMadeOnceAndFollowsTheDirection) {
  tool::handle<html::view> v(new html::view());
  // Has to come before the first get_default_font call: the style is made once and then returned
  // again, as the equal pointers below show.
  v->rtl = 1;
  html::style* s = v->get_default_font();
  ASSERT_TRUE(s);
  EXPECT_EQ(v->get_default_font(), s);
  EXPECT_FALSE(s->font_family.is_empty());
  EXPECT_EQ(s->font_size.unit(), html::length::pt);
  // 3 is the direction the font gets when rtl is set; a view without it must give another value.
  EXPECT_EQ(s->direction, 3);
  tool::handle<html::view> ltr(new html::view());
  EXPECT_NE(ltr->get_default_font()->direction, 3);
}

}  // namespace
