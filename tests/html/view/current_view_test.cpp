#include "html/view/current_view.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "html/view/debug_printf.h"
#include "../markup/markup_fixture.h"

namespace {

// A view that keeps the diagnostics it is handed.
class listening_view : public html::view {
public:
  std::vector<std::string> heard;
  void debug_output(int source, int severity, tool::wchars text) override {
    std::string line = std::to_string(source) + " " + std::to_string(severity) + ": ";
    for (char16_t c : text) line += char(c);
    heard.push_back(line);
  }
};

TEST(CurrentView, diagnostics_go_to_the_current_view_else_to_the_process_channel) {
  markup_test::debug_capture process;
  tool::handle<listening_view> v(new listening_view());
  html::debug_printf(html::debug_source::css, html::debug_severity::error, "before %d\n", 1);
  {
    html::current_view_scope scope(v.ptr());
    EXPECT_EQ(html::current_view(), v.ptr());
    html::debug_printf(html::debug_source::dom, html::debug_severity::warning, "<%s> at (%s(%d))\n", "p", "u", 3);
  }
  EXPECT_EQ(html::current_view(), nullptr);
  EXPECT_EQ(v->heard, (std::vector<std::string>{"0 1: <p> at (u(3))\n"}));
  EXPECT_EQ(process.lines, (std::vector<std::string>{"2 2: before 1\n"}));
  // Another thread has no current view.
  html::current_view_scope scope(v.ptr());
  html::view* seen = v.ptr();
  std::thread([&] { seen = html::current_view(); }).join();
  EXPECT_EQ(seen, nullptr);
}

TEST(CurrentView, scopes_nest_and_never_restore_a_dying_view) {
  tool::handle<listening_view> outer(new listening_view()), inner(new listening_view());
  {
    html::current_view_scope a(outer.ptr());
    {
      html::current_view_scope b(inner.ptr());
      EXPECT_EQ(html::current_view(), inner.ptr());
    }
    EXPECT_EQ(html::current_view(), outer.ptr());
  }
  EXPECT_EQ(html::current_view(), nullptr);
  // Scopes ended out of order: the inner scope's previous view is then held by it alone, and
  // dies with it rather than staying current.
  auto* a = new html::current_view_scope(outer.ptr());
  auto* b = new html::current_view_scope(inner.ptr());
  delete a;
  outer = nullptr;
  delete b;
  EXPECT_EQ(html::current_view(), nullptr);
}

}  // namespace
