/*
 * Checks the tag registry against fixed rows, then its lookups, its adding of new names, repeated
 * registration, odd ids and default styles. The registry is shared by the whole process and names
 * added by one test stay for the next, so tests that add names use their own and compare ids
 * relative to each other. Tests that replace or drop a built-in style rebuild the styles or
 * restart the registry before they end.
 */
#include "html/markup/tags.h"

#include <gtest/gtest.h>

#include "html/markup/name_registries.h"

namespace {

class Tags : public ::testing::Test {
protected:
  void SetUp() override { html::init_name_registries(true); }
};

// A row is checked both ways, id to name and name to id. The last three columns are compared as
// plain numbers, so changing a built-in row in the table means changing it here too.
struct tag_row {
  int32_t id;
  const char* name;
  int32_t kind, content_model, flags;
};

// One or more rows of each (kind, content model, flags) group, and the named ids.
const tag_row sample_rows[] = {
    {0, "_unknown", 3, 0, 1},   {7, "q", 3, 0, 1},        {8, "del", 3, 0, 2},      {60, "a", 3, 0, 2},
    {22, "br", 3, 1, 5},        {23, "input", 1, 1, 5},   {61, "img", 1, 1, 5},     {24, "output", 1, 0, 1},
    {25, "button", 1, 0, 0},    {26, "select", 1, 0, 0},  {126, "svg", 1, 0, 0},    {141, "stop", 1, 0, 0},
    {27, "textarea", 1, 2, 3},  {28, "htmlarea", 2, 0, 0}, {44, "div", 2, 0, 0},    {67, "body", 2, 0, 0},
    {88, "option", 2, 0, 0},    {125, "template", 2, 0, 0}, {144, "canvas", 2, 0, 0}, {32, "p", 2, 0, 1},
    {58, "h6", 2, 0, 1},        {103, "include", 2, 0, 3}, {51, "hr", 2, 1, 0},     {30, "plaintext", 2, 2, 3},
    {31, "terminal", 2, 2, 3},  {69, "table", 4, 0, 0},   {72, "tbody", 5, 0, 0},   {74, "tfoot", 5, 0, 0},
    {78, "tr", 6, 0, 0},        {70, "td", 7, 0, 0},      {71, "th", 7, 0, 0},      {64, "map", 8, 0, 0},
    {146, "_fragment", 8, 0, 0}, {79, "title", 8, 0, 3},  {92, "param", 8, 1, 3},   {63, "basefont", 8, 1, 3},
    {143, "source", 8, 1, 3},   {76, "col", 8, 1, 5},     {82, "style", 8, 2, 3},   {87, "reactor", 8, 2, 3},
    {97, "label", 3, 0, 0},     {147, "_total", 3, 0, 0}, {34, "::before", 3, 0, 1}, {35, "::after", 3, 0, 1},
    {36, "::marker", 3, 0, 1},  {37, "::shade", 2, 0, 0},
};

TEST_F(Tags, builtin_rows_have_their_ids_and_columns) {
  for (const tag_row& r : sample_rows) {
    SCOPED_TRACE(r.name);
    // tag_name_of takes the id by reference and may rewrite it, so it gets a copy.
    int32_t id = r.id;
    EXPECT_TRUE(html::tag_name_of(id) == r.name);
    // With false a missing name gives 0 instead of a new row, so a lost built-in can't pass by
    // being created here.
    EXPECT_EQ(html::intern_tag_name(r.name, false), r.id);
    EXPECT_EQ(html::tag_kind(r.id), r.kind);
    EXPECT_EQ(html::tag_content_model(r.id), r.content_model);
    EXPECT_EQ(html::tag_parse_flags(r.id), r.flags);
  }
}

TEST_F(Tags, every_builtin_name_is_lower_case_and_finds_its_own_id) {
  for (int32_t id = 0; id < html::tag::builtin_count; ++id) {
    // An id outside the table would be set to 0, so the copy staying equal to id shows that the
    // row exists.
    int32_t asked = id;
    tool::string name = html::tag_name_of(asked);
    SCOPED_TRACE(name.c_str());
    EXPECT_EQ(asked, id);
    EXPECT_FALSE(name.is_empty());
    for (char c : name) EXPECT_FALSE(c >= 'A' && c <= 'Z');
    EXPECT_EQ(html::intern_tag_name(name, false), id);
  }
}

TEST_F(Tags, names_are_found_whatever_their_case) {
  for (const char* name : {"Div", "DIV", "div", "dIV"}) EXPECT_EQ(html::intern_tag_name_slice(name), 44) << name;
  EXPECT_EQ(html::intern_tag_name("::BEFORE", false), 34);
  // Longer than the lookup's stack buffer.
  tool::string long_name("VELKO-TEST-A-TAG-NAME-LONGER-THAN-SIXTY-FOUR-CHARACTERS-IN-ALL-ITS-PARTS");
  // The 72 characters are added in capitals, then found and read back in lower case: folding
  // applies to the stored name and not just to the comparison.
  int32_t id = html::intern_tag_name(long_name, true);
  EXPECT_EQ(html::intern_tag_name("velko-test-a-tag-name-longer-than-sixty-four-characters-in-all-its-parts", false), id);
  EXPECT_TRUE(html::tag_name_of(id) == "velko-test-a-tag-name-longer-than-sixty-four-characters-in-all-its-parts");
}

TEST_F(Tags, unknown_names_are_added_only_when_asked) {
  // This must come before the creating lookup below, as a name once added is found from then on.
  EXPECT_EQ(html::intern_tag_name("my-widget", false), 0) << "absent and not created";
  int32_t id = html::intern_tag_name_slice("my-widget");
  EXPECT_GE(id, html::tag::builtin_count);
  EXPECT_EQ(html::intern_tag_name_slice("MY-WIDGET"), id) << "the same id afterwards";
  // The ids are consecutive only because nothing else is interned between the two calls.
  EXPECT_EQ(html::intern_tag_name_slice("my-other-widget"), id + 1) << "the next free id";
  // A name added by lookup has zero in all three columns, unlike an id outside the table, whose
  // kind reads as 3.
  EXPECT_EQ(html::tag_kind(id), 0);
  EXPECT_EQ(html::tag_content_model(id), 0);
  EXPECT_EQ(html::tag_parse_flags(id), 0);
  // past every id a name can get, whichever names other tests of this process added
  EXPECT_EQ(html::tag_kind(1 << 20), 3);
}

TEST_F(Tags, registering_a_known_name_keeps_its_columns) {
  // false means the name, in whatever case, was already there; the columns passed are then ignored
  // and row 32 keeps 2, 0, 1.
  EXPECT_FALSE(html::register_tag("p", 8, 2, 3));
  EXPECT_FALSE(html::register_tag("P", 1, 1, 5));
  EXPECT_EQ(html::tag_kind(32), 2);
  EXPECT_EQ(html::tag_content_model(32), 0);
  EXPECT_EQ(html::tag_parse_flags(32), 1);

  EXPECT_TRUE(html::register_tag("Velko-Test-Registered", 2, 2, 3));
  int32_t id = html::intern_tag_name("velko-test-registered", false);
  EXPECT_EQ(html::tag_kind(id), 2);
  EXPECT_EQ(html::tag_content_model(id), 2);
  EXPECT_EQ(html::tag_parse_flags(id), 3);
  html::run_tag_styles_builder();  // registering "p" again dropped its built-in style
}

TEST_F(Tags, odd_ids_read_as_row_zero_or_outside) {
  // Ids -1 and -2 read row 0 and are left as they are, while from -3 down, or far past the end,
  // tag_name_of sets the caller's id to 0. The flags tell the two apart: 1 from row 0, 0 from
  // outside.
  struct odd_id {
    int32_t id;
    int32_t name_id_after;  // the caller's id after tag_name_of
    int32_t kind, content_model, flags;
  };
  const odd_id cases[] = {
      {-1, -1, 3, 0, 1},  // row 0
      {-2, -2, 3, 0, 1},  // row 0
      {-3, 0, 3, 0, 0},   // outside
      {1 << 30, 0, 3, 0, 0},
  };
  for (const odd_id& c : cases) {
    SCOPED_TRACE(c.id);
    int32_t id = c.id;
    EXPECT_TRUE(html::tag_name_of(id) == "_unknown");
    EXPECT_EQ(id, c.name_id_after);
    EXPECT_EQ(html::tag_kind(c.id), c.kind);
    EXPECT_EQ(html::tag_content_model(c.id), c.content_model);
    EXPECT_EQ(html::tag_parse_flags(c.id), c.flags);
  }
}

// Stands for a built-in declaration list.
using style_record = html::style_prop_list;

TEST_F(Tags, default_styles_clamp_the_id_and_fall_back_to_row_zero) {
  // The order matters: the name interned second gets the highest id, which the clamping check
  // further down relies on. Nothing may be interned in between.
  int32_t unstyled = html::intern_tag_name_slice("velko-test-unstyled-row");
  int32_t last = html::intern_tag_name_slice("velko-test-last-row");
  tool::handle<style_record> zero(new style_record), body(new style_record), last_style(new style_record);
  html::set_tag_default_style(0, zero);
  html::set_tag_default_style(html::tag::id_body, body);
  html::set_tag_default_style(last, last_style);

  EXPECT_TRUE(html::tag_default_style(html::tag::id_body, true) == body);
  EXPECT_TRUE(html::tag_default_style(unstyled, true).is_null()) << "exact: the row's own";
  EXPECT_TRUE(html::tag_default_style(unstyled, false) == zero) << "else row 0's";
  EXPECT_TRUE(html::tag_default_style(-1, true) == zero);
  EXPECT_TRUE(html::tag_default_style(-7, true) == zero);
  EXPECT_TRUE(html::tag_default_style(last + 1000, true) == last_style) << "past the end: the last row";

  // Shutting down releases the styles but not the names, so the only reference left to body is
  // this test's own handle.
  html::init_name_registries(false);
  EXPECT_TRUE(html::tag_default_style(html::tag::id_body, false).is_null()) << "released at shut-down";
  EXPECT_EQ(body->get_ref_count(), 1) << "the registry let its reference go";
  EXPECT_EQ(html::intern_tag_name("body", false), html::tag::id_body) << "names and ids stay";

  html::init_name_registries(true);
  html::set_tag_default_style(html::tag::id_body, body);
  EXPECT_FALSE(html::register_tag("body", 2, 0, 0));
  EXPECT_TRUE(html::tag_default_style(html::tag::id_body, true).is_null()) << "registering again drops the style";
  // A shut-down and restart discards the styles set above, which later tests would otherwise see.
  html::init_name_registries(false);
  html::init_name_registries(true);
}

// At namespace scope because the builder below is a lambda without captures.
int builder_runs = 0;

TEST_F(Tags, init_tag_table_runs_the_style_builder_once_the_tags_exist) {
  html::tag_styles_builder installed = html::set_tag_styles_builder([] {
    ++builder_runs;
    html::set_tag_default_style(html::tag::id_p, new style_record);
  });
  // Reset after the builder is installed, so that only the run made by init_tag_table is counted.
  builder_runs = 0;
  html::init_tag_table();
  // The previous builder goes back before the checks, and the last call of the test then runs it
  // to replace the style set here.
  html::set_tag_styles_builder(installed);
  EXPECT_EQ(builder_runs, 1);
  EXPECT_FALSE(html::tag_default_style(html::tag::id_p, true).is_null());
  EXPECT_EQ(html::intern_tag_name("p", false), html::tag::id_p) << "a second registration keeps the ids";
  html::init_tag_table();  // the installed builder's lists again
}

}  // namespace
