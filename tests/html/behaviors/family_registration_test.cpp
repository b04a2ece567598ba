// The behavior families' registration: each name's row registered again replaces the factory
// under that name by a new one that makes the same kind of control.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/expandable_ctl.h"
#include "html/behaviors/frame_ctl.h"
#include "html/behaviors/select_ctl.h"

namespace {

// Walks a table of behavior names, each paired with the function that registers its family, and
// compares the factory found before a second registration with the one found after it. A control
// is made from each factory, so the check covers what they build as well as their identity. The
// built-in behaviors must be registered first, or the first lookup has nothing to find.
TEST(FamilyRegistration, RegisteringAgainReplaces) {
  html::register_builtin_behaviors();
  struct family_row {
    const char* name;
    void (*register_row)(const char* name);
  } rows[] = {
      {"select", html::behavior::register_select_behaviors},
      {"select-multiple", html::behavior::register_select_behaviors},
      {"select-checkmarks", html::behavior::register_select_behaviors},
      {"tree", html::behavior::register_select_behaviors},
      {"tree-view", html::behavior::register_select_behaviors},
      {"tree-checkmarks", html::behavior::register_select_behaviors},
      {"expandable-list", html::behavior::register_expandable_behaviors},
      {"collapsible-list", html::behavior::register_expandable_behaviors},
      {"details", html::behavior::register_expandable_behaviors},
      {"form", html::behavior::register_frame_behaviors},
      {"style-bag", html::behavior::register_frame_behaviors},
  };
  for (const auto& row : rows) {
    tool::handle<html::ctl_factory> before = html::find_ctl_factory(tool::chars(row.name));
    ASSERT_TRUE(before) << row.name;
    tool::handle<html::ctl> old_made = before->create(nullptr);
    row.register_row(row.name);
    tool::handle<html::ctl_factory> after = html::find_ctl_factory(tool::chars(row.name));
    ASSERT_TRUE(after) << row.name;
    // The handle in before keeps the old factory alive, so a new one cannot be given the same
    // address and pass for it.
    EXPECT_NE(after.ptr(), before.ptr()) << row.name;
    tool::handle<html::ctl> made = after->create(nullptr);
    EXPECT_EQ(std::string(made->get_name().c_str()), row.name);
    // Through references typeid reports the dynamic class; applied to the two pointers it would
    // compare html::ctl* with itself.
    const html::ctl &now = *made.ptr(), &was = *old_made.ptr();
    EXPECT_EQ(typeid(now), typeid(was)) << row.name;
  }
}

}  // namespace
