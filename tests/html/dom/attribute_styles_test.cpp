// Presentational attributes of real legacy markup, parsed by the markup reader: each element's
// attribute declarations applied to a fresh record and read back.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document_context.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/dom/holders.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/name_registries.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "support/source_tree.h"

namespace {

struct attribute_case {
  const char* id;
  const char* property;
  const char* value;  // "undefined" when the attributes declare nothing for it
};

class AttributeStyles : public ::testing::Test {
protected:
  void SetUp() override { html::init_name_registries(true); }

  void load(const char* name) {
    std::string path = test_source_path(std::string("html/dom/fixtures/presentational/") + name);
    parsed_ = markup_test::parse_markup(read_file(path));
    ASSERT_TRUE(parsed_.doc);
  }

  html::element* element(const char* id) {
    std::u16string wide(id, id + std::char_traits<char>::length(id));
    return parsed_.doc->find_by_id(tool::wchars(wide.data(), wide.size()));
  }

  tool::handle<html::style_prop_list> collect(html::element* e) {
    html::document_context ctx(e);
    tool::handle<html::style_prop_list> list;
    html::style_prop_list* answered = e->collect_attribute_styles(list, nullptr, &ctx);
    EXPECT_EQ(answered, list.ptr());
    return list;
  }

  void check(std::initializer_list<attribute_case> cases) {
    for (const attribute_case& c : cases) {
      html::element* e = element(c.id);
      ASSERT_TRUE(e) << c.id;
      tool::handle<html::style_prop_list> list = collect(e);
      tool::handle<html::style> s(new html::style());
      if (list) list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
      EXPECT_EQ(html::testing::read_back(*s, c.property), c.value) << c.id << " " << c.property;
    }
  }

  void expect_no_list(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
      html::element* e = element(id);
      ASSERT_TRUE(e) << id;
      EXPECT_FALSE(collect(e)) << id;
    }
  }

  markup_test::parsed parsed_;
};

TEST_F(AttributeStyles, a_tables_border_cellspacing_and_rows_reach_its_cells) {
  load("legacy_table.htm");
  check({
      {"prices", "border-top-style", "solid"},
      {"prices", "border-left-width", "2dip"},
      {"prices", "width", "0.8*"},
      {"prices", "float", "right"},
      {"head", "border-bottom-style", "solid"},
      {"head", "border-right-width", "2dip"},
      {"head", "padding-left", "4dip"},  // cellspacing, not cellpadding
      {"head", "padding-top", "4dip"},
      {"head", "text-align", "left"},
      {"cell", "white-space", "nowrap"},
      {"cell", "vertical-align", "top"},
      {"cell", "padding-bottom", "4dip"},
      // A width in dips, a zero height and a border that is no whole number.
      {"plain", "width", "400dip"},
      {"plain", "height", "undefined"},
      {"plain", "border-top-style", "undefined"},
      {"plaincell", "border-top-width", "undefined"},
      {"plain", "margin-left", "undefined"},
      {"centred", "margin-left", "auto"},
      {"centred", "margin-right", "auto"},
      {"centred", "float", "undefined"},
      // Cells take widths as tables do, and their row's alignment unless they have their own.
      {"rowcell", "width", "0.3*"},
      {"rowcell", "text-align", "center"},
      {"rowcell", "vertical-align", "bottom"},
      {"owncell", "width", "60dip"},
      {"owncell", "height", "undefined"},
      {"owncell", "text-align", "right"},
      {"owncell", "vertical-align", "top"},
      // A width in pixels is the same number; another unit is no width.
      {"pxcell", "width", "22dip"},
      {"emcell", "width", "undefined"},
      {"row", "text-align", "undefined"},
      {"para", "text-align", "center"},
      {"logo", "width", "88dip"},
      {"logo", "height", "31dip"},
      {"logo", "float", "left"},
      {"logo", "margin-left", "undefined"},
      // Room beside and above an image; a rule narrower than the line, centred or at a side.
      {"spaced", "margin-left", "25dip"},
      {"spaced", "margin-right", "25dip"},
      {"spaced", "margin-top", "0dip"},
      {"spaced", "float", "left"},
      {"spaced", "vertical-align", "undefined"},
      // Other than a side, a picture's "align" is where it stands in its line.
      {"midicon", "vertical-align", "middle"},
      {"midicon", "float", "undefined"},
      {"topicon", "vertical-align", "top"},
      {"oddicon", "vertical-align", "undefined"},
      {"framed", "border-left-style", "solid"},
      {"framed", "border-bottom-width", "2dip"},
      {"unframed", "border-left-style", "undefined"},
      {"rule", "width", "50%"},
      {"rule", "margin-left", "auto"},
      {"rule", "margin-right", "auto"},
      {"leftrule", "width", "200dip"},
      {"leftrule", "margin-left", "0dip"},
      {"leftrule", "margin-right", "auto"},
      // A rule's thickness; unshaded or coloured, a solid rule of half its thickness a side.
      {"thickrule", "height", "3dip"},
      {"thickrule", "border-left-style", "undefined"},
      {"thinrule", "border-bottom-width", "0dip"},
      {"solidrule", "height", "undefined"},
      {"solidrule", "border-left-style", "solid"},
      {"solidrule", "border-top-width", "2.5dip"},
      {"solidrule", "border-right-width", "2.5dip"},
      {"redrule", "border-bottom-style", "solid"},
      {"redrule", "border-left-width", "1dip"},
  });
  check({{"clearall", "clear", "both"}, {"clearleft", "clear", "left"}});
  expect_no_list({"fullrule", "clearnone"});
  html::element* head = element("head");
  tool::handle<html::style_prop_list> list = collect(head);
  tool::handle<html::style> s(new html::style());
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
  EXPECT_EQ(s->background_color, html::testing::styled(u"background-color: silver")->background_color);
  // A table's and a row's "bgcolor" paint them as a cell's does.
  for (auto [id, colour] : {std::pair{"prices", u"background-color: white"}, std::pair{"row", u"background-color: #EEEEEE"},
                            std::pair{"redrule", u"background-color: red"}}) {
    s = new html::style();
    collect(element(id))->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
    EXPECT_EQ(s->background_color, html::testing::styled(colour)->background_color) << id;
  }
}

TEST_F(AttributeStyles, font_and_body_attributes) {
  load("legacy_table.htm");
  html::element* body = parsed_.doc->find_by_tag(67, false, true);
  ASSERT_TRUE(body);
  tool::handle<html::style_prop_list> list = collect(body);
  ASSERT_TRUE(list);
  tool::handle<html::style> s(new html::style());
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
  tool::handle<html::style> expected = html::testing::styled(u"background-color: #FFFFCC; color: navy");
  EXPECT_EQ(s->background_color, expected->background_color);
  EXPECT_EQ(s->color, expected->color);

  check({
      {"bigger", "font-size", "medium"},   // +1 from the base size 3
      {"smaller", "font-size", "xx-small"},  // clamped to 1
      {"huge", "font-size", "xx-large"},    // past 64 bits, clamped to 7
  });
  html::element* font = parsed_.doc->find_by_tag(62, false, true);
  ASSERT_TRUE(font);
  list = collect(font);
  s = new html::style();
  list->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
  EXPECT_EQ(html::testing::read_back(*s, "font-size"), "small") << "SIZE=3";
  EXPECT_EQ(html::testing::read_back(*s, "font-family"), "Arial");
}

TEST_F(AttributeStyles, dir_sets_direction_and_the_state) {
  load("legacy_table.htm");
  check({{"rtl", "direction", "rtl"}});
  html::element* rtl = element("rtl");
  EXPECT_TRUE(rtl->has_state(html::state::rtl));
  EXPECT_FALSE(rtl->has_state(html::state::ltr));
}

TEST_F(AttributeStyles, an_element_without_mapped_attributes_answers_no_list) {
  load("legacy_table.htm");
  expect_no_list({"bare"});
}

TEST_F(AttributeStyles, styleset_names_a_set_of_a_document_and_may_force_it) {
  load("legacy_table.htm");
  html::element* e = element("styled");
  expect_no_list({"styled"});
  ASSERT_TRUE(e->style_set);
  EXPECT_TRUE(e->style_set->name == "menu");
  EXPECT_TRUE(e->style_set->url == "http://x/sets.css") << e->style_set->url.c_str();
  EXPECT_EQ(e->style_set->flag, 1);
}

TEST_F(AttributeStyles, nested_lists_take_markers_and_margins_by_level) {
  load("lists.htm");
  check({
      {"outer", "list-style-type", "disc"},
      {"outer", "margin-top", "undefined"},
      {"middle", "list-style-type", "upper-roman"},
      {"middle", "margin-top", "0px"},
      {"inner", "list-style-type", "square"},
      {"inner", "margin-bottom", "0px"},
      {"second", "list-style-type", "square"},
      {"alpha", "list-style-type", "lower-alpha"},
  });
  expect_no_list({"toplevel", "dirlist"});
}

TEST_F(AttributeStyles, svg_presentation_attributes_and_use) {
  load("svg.htm");
  check({
      {"drawing", "width", "200dip"},
      {"drawing", "height", "100dip"},
      {"box", "fill-opacity", "0.498039"},  // kept in 255ths
      {"ref", "opacity", "0.498039"},
      {"label", "vertical-align", "middle"},
      {"label", "width", "max-content"},
      {"sneaky", "behavior", "undefined"},  // the attribute's text declares nothing else
  });
  auto style_of = [&](const char* id) {
    tool::handle<html::style> s(new html::style());
    collect(element(id))->apply_to(nullptr, s.ptr(), html::style::merge_all, false);
    return s;
  };
  auto fill_of = [&](const char* id) { return style_of(id)->fill; };
  EXPECT_EQ(style_of("ref")->stroke_width, html::testing::styled(u"stroke-width: 3")->stroke_width);
  EXPECT_EQ(fill_of("box"), html::testing::styled(u"fill: #ff0000")->fill);
  EXPECT_EQ(fill_of("ref"), html::testing::styled(u"fill: blue")->fill) << "the referenced element's value wins";
  EXPECT_EQ(fill_of("sneaky"), html::testing::styled(u"fill: red")->fill);
  expect_no_list({"missing", "outside"});
}

TEST_F(AttributeStyles, options_become_expanded_or_collapsed_tree_nodes) {
  struct option_case {
    const char* description;
    uint64_t states;
  };
  const uint64_t node = html::state::tree_node;
  const option_case cases[] = {
      {"option[expanded=true](option)", node | html::state::expanded},
      {"option[expanded=no](option)", node | html::state::collapsed},
      {"option(option)", node | html::state::collapsed},
      {"option[expanded=\"\"]", node | html::state::expanded},  // present and empty: true
      {"option(span)", 0},
  };
  const uint64_t watched = node | html::state::expanded | html::state::collapsed;
  for (const option_case& c : cases) {
    html::element_handle e = dom_test::build_element(c.description);
    tool::handle<html::style_prop_list> list;
    EXPECT_FALSE(e->collect_attribute_styles(list, nullptr, nullptr)) << c.description;
    EXPECT_EQ(e->state & watched, c.states) << c.description;
  }
}

}  // namespace
