/*
 * Checks the one style sheet that a whole process shares: what its parse yields, how threads that
 * ask together are served, how it is read ahead on a worker, and how later styles extend or
 * replace it. The master outlives a test, so the fixture releases it before and after each of its
 * tests. Parser output is collected as text, and a clean parse is one that leaves that text empty.
 * Most checks take the current bag and compare pointers: an equal pointer means the same master, a
 * different one means a new master was published.
 */
#include "html/css/master_style_sheet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/name_registries.h"
#include "tool/debug_output.h"

namespace {

using html::style_bag;
using tool::handle;

struct MasterSheet : ::testing::Test {
  void SetUp() override {
    // The registries and the output hook come before the first request for the master, so that
    // whatever its parse reports ends up in messages.
    html::init_name_registries(true);
    html::release_master_document();
    tool::set_debug_output(
        [](void* self, unsigned, unsigned, const char16_t* t, unsigned n) {
          // Each UTF-16 unit is narrowed to a char, which keeps only ASCII intact; that is enough
          // here, since the tests only ask whether anything was written.
          static_cast<MasterSheet*>(self)->messages += std::string(t, t + n);
        },
        this);
  }
  void TearDown() override {
    // The hook holds a raw pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    tool::set_debug_output(nullptr, nullptr);
    // ExtendingAndReplacing ends with an empty master, which must not be left to whatever asks
    // next.
    html::release_master_document();
  }
  std::string messages;
};

TEST_F(MasterSheet, ParsesWithoutWarningsWithEverySetOnItsBase) {
  handle<style_bag> master = html::get_master_style_bag();
  EXPECT_EQ(messages, "");
  EXPECT_GT(master->rules().length(), 40u);
  // Each set with the set directly below it. Chains are given link by link: std-button-menu names
  // std-button, which names std-button-base, so it sits two levels above the last. A null base
  // marks a set that must be at level 0.
  struct set {
    const char* name;
    const char* base;
  } sets[] = {
      {"std-button", "std-button-base"}, {"std-button-menu", "std-button"}, {"std-calendar", "std-calendar-base"},
      {"std-checkbox", "std-checkbox-base"}, {"std-date", "std-date-base"}, {"std-details", "std-details-base"},
      {"std-edit", "std-edit-base"}, {"std-fieldset", "std-fieldset-base"},
      {"std-file-selector", "std-file-selector-base"}, {"std-hslider", "std-hslider-base"},
      {"std-htmlarea", "std-htmlarea-base"}, {"std-masked-edit", "std-masked-edit-base"},
      {"std-meter", "std-meter-base"}, {"std-number-edit", "std-number-edit-base"},
      {"std-plaintext", "std-plaintext-base"}, {"std-plaintext-numbers", "std-plaintext-numbers-base"},
      {"std-popup", "std-popup-base"}, {"std-popup-menu", "std-popup-menu-base"},
      {"std-progress", "std-progress-base"}, {"std-radio", "std-radio-base"}, {"std-select", "std-select-base"},
      {"std-select-dropdown", "std-select-dropdown-base"}, {"std-select-popup", "std-select-popup-base"},
      {"std-select-switch", "std-select-switch-base"}, {"std-textarea", "std-textarea-base"},
      {"std-time-edit", "std-time-edit-base"}, {"std-toggle", "std-toggle-base"},
      {"std-toolbar-button", "std-toolbar-button-base"}, {"std-tree", "std-tree-base"},
      {"std-vslider", "std-vslider-base"}, {"std-select-checkmarks", "std-select-base"},
      {"std-select-multiple", "std-select"}, {"std-select-multiple-checkmarks", "std-select"},
      {"std-selector", "std-button"}, {"std-toolbar-button-menu", "std-toolbar-button"},
      {"std-tree-checkmarks", "std-tree"}, {"std-h-scrollbar", nullptr}, {"std-v-scrollbar", nullptr},
      {"std-pager", nullptr}, {"std-terminal", nullptr},
  };
  for (const set& s : sets) {
    SCOPED_TRACE(s.name);
    style_bag* found = master->find_set(s.name);
    // An ASSERT leaves the whole test at the first missing set, because the lines below
    // dereference the pointer.
    ASSERT_TRUE(found);
    if (!s.base) {
      EXPECT_EQ(found->level(), 0u);
      continue;
    }
    style_bag* base = master->find_set(s.base);
    ASSERT_TRUE(base);
    EXPECT_EQ(found->level(), base->level() + 1);
    ASSERT_FALSE(base->rules().is_empty());
    bool shared = false;
    // Looks for the base's first rule anywhere among the set's rules, so the order in which they
    // are merged does not matter. The assertion above ensures that index 0 exists.
    for (const auto& r : found->rules()) shared = shared || r == base->rules()[0];
    EXPECT_TRUE(shared) << "the base's rules are the set's too";
  }
  EXPECT_TRUE(master->find_keyframes("std-progress-slide"));
  EXPECT_TRUE(master->find_mixin(u"std-button-shape"));
  EXPECT_FALSE(master->find_constant("std-corner").is_undefined());
  EXPECT_STREQ(master->rules()[0]->owner_key.c_str(), " AA") << "the first import's rules";
}

TEST_F(MasterSheet, ThreadsAskingAtOnceGetOneBag) {
  std::vector<std::thread> threads;
  // Sized before the threads start: each writes only its own element, so no lock is needed, and
  // the elements are read after the joins. SetUp has released the master, so the eight threads
  // compete for the first request.
  std::vector<style_bag*> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { seen[size_t(i)] = html::get_master_style_bag().ptr(); });
  for (auto& t : threads) t.join();
  for (style_bag* b : seen) EXPECT_EQ(b, seen[0]);
  EXPECT_EQ(html::get_master_style_bag().ptr(), seen[0]);
}

// Read ahead on a worker: the read publishes the master every later request gets, and none is
// queued while the process keeps the built-in parse; a read that a request has taken over publishes nothing; and
// requests made while the read is under way wait for its master, fully parsed.
TEST_F(MasterSheet, ReadAheadOnAWorker) {
  html::release_builtin_master();
  html::expect_master_document_ahead();
  // Joined at once, so the read has ended before the request below and the bag can only be what
  // that read left.
  std::thread(html::read_master_document_ahead).join();
  handle<style_bag> read_ahead = html::get_master_style_bag();
  EXPECT_GT(read_ahead->rules().length(), 40u);
  EXPECT_FALSE(html::expect_master_document_ahead()) << "nothing to read while the built-in parse is kept";

  html::release_builtin_master();
  html::expect_master_document_ahead();
  // The request comes between the announcement and the worker's start, so it does the work itself;
  // the late read must leave this bag in place.
  handle<style_bag> taken_over = html::get_master_style_bag();
  std::thread(html::read_master_document_ahead).join();
  EXPECT_EQ(html::get_master_style_bag().ptr(), taken_over.ptr()) << "a request took the read over";

  html::release_builtin_master();
  html::expect_master_document_ahead();
  // Nothing orders the worker and the askers here. Whoever gets there first, all four must see one
  // bag, and it must already hold its rules.
  std::thread worker(html::read_master_document_ahead);
  std::vector<std::thread> askers;
  std::vector<style_bag*> seen(4);
  for (int i = 0; i < 4; ++i) askers.emplace_back([&, i] { seen[size_t(i)] = html::get_master_style_bag().ptr(); });
  for (auto& t : askers) t.join();
  worker.join();
  for (style_bag* b : seen) EXPECT_EQ(b, seen[0]);
  EXPECT_EQ(html::get_master_style_bag().ptr(), seen[0]);
  EXPECT_GT(seen[0]->rules().length(), 40u);
  // Read only after the joins, since the output hook may append from another thread and takes no
  // lock.
  EXPECT_EQ(messages, "");
}

// In a fresh process that ends while the sheet is read ahead: its exit waits for the read,
// which otherwise parses on among the tables the exit tears down; 0 when it ends cleanly.
[[noreturn]] void exit_while_reading_ahead() {
  html::init_name_registries(true);
  html::expect_master_document_ahead();
  // Detached rather than joined: a join would do the waiting that the exit itself is meant to do.
  std::thread(html::read_master_document_ahead).detach();
  // Gives the worker a moment to get into the read before the process begins to exit.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::exit(0);
}

TEST(MasterSheetReadAhead, EndingTheProgramWaitsForIt) {
  // This style runs the test program anew for the child, which therefore starts without a master
  // or threads left by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit_while_reading_ahead(), testing::ExitedWithCode(0), "");
}

TEST_F(MasterSheet, ExtendingAndReplacing) {
  // The handle keeps the old bag alive after it is replaced, so that it can still be inspected
  // below.
  handle<style_bag> before = html::get_master_style_bag();
  size_t count = before->rules().length();
  const char extra[] = "p { color: red }";
  // The size leaves out the literal's closing zero: 17 bytes in the array, 16 of text. The last
  // argument chooses between adding to the current master (true) and starting over (false).
  html::load_master_styles(tool::bytes(reinterpret_cast<const uint8_t*>(extra), sizeof extra - 1), true);
  handle<style_bag> extended = html::get_master_style_bag();
  EXPECT_NE(extended.ptr(), before.ptr()) << "a new master";
  EXPECT_EQ(before->rules().length(), count) << "the old one is unchanged for those who hold it";
  EXPECT_EQ(extended->rules().length(), count + 1);
  bool found = false;
  for (const auto& r : extended->rules())
    if (dom_test::utf8(r->selector_text()) == "p ") {
      found = true;
      EXPECT_STREQ(r->owner_key.c_str(), " A");
      EXPECT_STREQ(r->source_url().c_str(), "trovex:master.css");
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(extended->find_set("std-button"));

  // No text and no extending: the new master has neither the built-in rules nor the "p" rule.
  html::load_master_styles(tool::bytes(), false);
  handle<style_bag> replaced = html::get_master_style_bag();
  EXPECT_TRUE(replaced->rules().is_empty());
  EXPECT_FALSE(replaced->find_set("std-button"));
}

TEST_F(MasterSheet, MatchingGoesOnWhileTheMasterIsExtended) {
  handle<html::element> root = dom_test::build_element("div(button#b input#t[type=text])");
  html::element* b = dom_test::by_id(root.ptr(), "b");
  std::atomic<bool> stop{false};
  std::thread matcher([&] {
    while (!stop.load()) {
      // A fresh handle each round keeps that round's rules alive while the main thread publishes
      // the next master.
      handle<style_bag> master = html::get_master_style_bag();
      for (const auto& r : master->rules()) r->match_in_scope(b, nullptr);
    }
  });
  for (int i = 0; i < 20; ++i) {
    std::string text = "button.x" + std::to_string(i) + " { color: red }";
    html::load_master_styles(tool::bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), true);
  }
  stop = true;
  // The matcher uses stop and b by reference, so it must end before they and the tree go out of
  // scope.
  matcher.join();
  // The loop adds 20 rules, so a count above 20 shows that the earlier ones were carried along.
  EXPECT_EQ(html::get_master_style_bag()->rules().length() > 20, true);
}

}  // namespace
