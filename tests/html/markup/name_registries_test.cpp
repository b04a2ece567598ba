/*
 * Checks that the process-wide tables of tag, attribute and CSS property names give stable ids.
 * Several threads add the same names at once and must agree on their ids, lookups must finish
 * while another thread holds the global lock, and filling the tables again must leave the ids
 * alone. The tables outlive each test, so the names added here carry a prefix of their own.
 */
#include "html/markup/name_registries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/markup/char_marks.h"
#include "html/markup/css_property_names.h"
#include "html/markup/tags.h"
#include "tool/global_lock.h"
#include "tool/lock.h"

namespace {

class NameRegistries : public ::testing::Test {
protected:
  void SetUp() override { html::init_name_registries(true); }
};

// What one thread saw: the ids it got for names shared by all threads.
struct seen {
  std::vector<int32_t> tags, properties;
  std::vector<uint32_t> attributes;
  bool builtins_held = true;
};

seen look_up_names(int thread, int rounds) {
  seen s;
  for (int i = 0; i < rounds; ++i) {
    // Each thread asks for the shared names in the same order, so they race to add them. The
    // thread's own names come in between, which makes the tables grow while others are reading.
    std::string shared = "velko-shared-" + std::to_string(i);
    std::string own = "velko-thread-" + std::to_string(thread) + "-" + std::to_string(i);
    s.tags.push_back(html::intern_tag_name_slice(shared.c_str()));
    s.attributes.push_back(html::attribute_id_of_cstr(shared.c_str()));
    s.properties.push_back(html::css_property_id_of(shared.c_str()));
    html::intern_tag_name_slice(own.c_str());
    html::attribute_id_of(tool::string(own.c_str()));
    html::css_property_id_of(own.c_str());
    // Marks have 254 ids for the whole process: each thread names only a few.
    if (i % 20 == 0) html::marks_contain(0x01, own.c_str());
    int32_t br = html::tag::id_br;
    // The result is accumulated, so one wrong answer in any round leaves the flag false to the
    // end.
    s.builtins_held &= html::tag_name_of(br) == "br" && html::tag_kind(html::tag::id_body) == 2 &&
                       html::attribute_id_of_cstr("id") == html::attribute::id_id &&
                       html::css_property_id_scan("zoom") == html::css_property::id_zoom;
  }
  return s;
}

TEST_F(NameRegistries, threads_looking_up_and_adding_names_agree_on_ids) {
  // With 200 rounds each thread names ten marks (i = 0, 20, up to 180), so six threads use 60 of
  // the 254 ids.
  constexpr int threads = 6, rounds = 200;
  std::vector<std::future<seen>> runs;
  // The async policy forces a real thread; the default policy could defer the call until get() and
  // run the lookups one after another.
  for (int t = 0; t < threads; ++t) runs.push_back(std::async(std::launch::async, look_up_names, t, rounds));
  std::vector<seen> results;
  for (auto& r : runs) results.push_back(r.get());
  for (int t = 0; t < threads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(results[t].builtins_held);
    EXPECT_EQ(results[t].tags, results[0].tags);
    EXPECT_EQ(results[t].attributes, results[0].attributes);
    EXPECT_EQ(results[t].properties, results[0].properties);
  }
  // Equal ids are not enough, as two names could share one. Looking each id up again shows that it
  // still leads to its own name.
  for (int i = 0; i < rounds; ++i) {
    std::string shared = "velko-shared-" + std::to_string(i);
    int32_t id = results[0].tags[i];
    EXPECT_TRUE(html::tag_name_of(id) == shared.c_str()) << i;
    EXPECT_TRUE(html::attribute_name_of(results[0].attributes[i]) == shared.c_str()) << i;
    EXPECT_TRUE(html::css_property_name_of(results[0].properties[i]) == shared.c_str()) << i;
  }
}

TEST_F(NameRegistries, lookups_do_not_wait_for_the_global_lock) {
  // A thread that holds tool::global_lock may go on to use the registries; were the registries
  // to take tool::global_lock themselves, the two locks could be taken in opposite orders.
  tool::auto_lock held(tool::global_lock());
  auto lookup = std::async(std::launch::async, [] {
    return html::intern_tag_name("div", false) + int32_t(html::attribute_id_of_cstr("style")) +
           html::css_property_id_of("display");
  });
  // The timeout turns a lookup that blocks on the lock into a failed assertion, before get() would
  // wait without limit.
  ASSERT_EQ(lookup.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The ids are added up so that one value covers three registries: div is 44, style is 2 and
  // display is 1.
  EXPECT_EQ(lookup.get(), 44 + 2 + 1);
}

TEST_F(NameRegistries, a_second_fill_changes_nothing) {
  int32_t extra = html::intern_tag_name_slice("velko-test-second-fill");
  html::init_name_registries(true);
  EXPECT_EQ(html::intern_tag_name_slice("velko-test-second-fill"), extra);
  // The next new name gets the very next id, so the second fill used up none.
  EXPECT_EQ(html::intern_tag_name_slice("velko-test-after-second-fill"), extra + 1);
  EXPECT_EQ(html::attribute_id_of_cstr("window-state"), 126u);
}

}  // namespace
