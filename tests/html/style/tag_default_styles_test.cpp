#include "html/style/tag_default_styles.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "html/dom/document_context.h"
#include "html/markup/css_property_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/declared_style.h"

namespace {

class TagDefaultStyles : public ::testing::Test {
protected:
  // Other tests may re-register tags, which drops their lists: start from fresh ones.
  void SetUp() override {
    html::init_name_registries(true);
    html::build_default_tag_styles();
  }
};

tool::handle<html::style> apply_list(const html::style_prop_list& list, html::context* ctx = nullptr) {
  tool::handle<html::style> s(new html::style());
  list.apply_to(ctx, s.ptr(), html::style::merge_all, false);
  return s;
}

// A fresh record of the tag's list, inheriting from a record of HTML's list.
tool::handle<html::style> tag_style(int32_t tag) {
  tool::handle<html::style> root = apply_list(*html::tag_default_style(html::tag::id_html, true));
  tool::handle<html::style> s = apply_list(*html::tag_default_style(tag, true));
  s->inherit(nullptr, nullptr, *root);
  return s;
}

std::string tag_text(int32_t id) {
  tool::string name = html::tag_name_of(id);
  return std::string(name.c_str());
}

TEST_F(TagDefaultStyles, every_builtin_tag_has_a_list_the_dispatcher_takes) {
  std::set<std::string> refused;
  for (int32_t tag = 0; tag < html::tag::builtin_count; ++tag) {
    tool::handle<html::style_prop_list> list = html::tag_default_style(tag, true);
    ASSERT_TRUE(list) << tag_text(tag);
    EXPECT_FALSE(list->properties.is_empty()) << tag_text(tag);
    EXPECT_TRUE(list->important.is_empty() && list->vars.is_empty() && !list->owner) << tag_text(tag);
    for (const html::id_value& d : list->properties) {
      ASSERT_LT(d.id, uint32_t(html::css_property::builtin_count)) << tag_text(tag);
      EXPECT_FALSE(d.value.is_undefined()) << tag_text(tag);
      tool::handle<html::style> scratch(new html::style());
      tool::slice<tool::value> values = d.value.is_array() ? d.value.array_items() : tool::slice<tool::value>(&d.value, 1);
      if (!html::set_style_property(nullptr, *scratch, d.id, values, nullptr))
        refused.insert(html::css_property_name_of(int32_t(d.id)).c_str());
    }
  }
  // Only "flow" refuses: it has no word for the row groups' "table-body" (layout takes their
  // kind from "display").
  EXPECT_EQ(refused, std::set<std::string>{"flow"});
}

TEST_F(TagDefaultStyles, tags_read_back_their_built_in_look) {
  struct expectation {
    const char* tag;
    const char* property;
    const char* value;
  };
  const expectation cases[] = {
      // IMG: the image layout, auto sizes over the kind's max-content width.
      {"img", "display", "inline-block"},
      {"img", "width", "auto"},
      {"img", "height", "auto"},
      {"img", "foreground-repeat", "no-repeat"},
      // CANVAS: its behavior's intrinsic size unless the attributes or the style give one.
      {"canvas", "width", "auto"},
      {"canvas", "height", "auto"},
      // H4
      {"h4", "font-size", "1em"},
      {"h4", "font-weight", "700"},
      {"h4", "margin-top", "1.33em"},
      {"h4", "margin-bottom", "1.33em"},
      // TD: a 0dip solid cell border in the 3D-light colour, centred vertically.
      {"td", "display", "table-cell"},
      {"td", "border-top-style", "solid"},
      {"td", "border-left-width", "0dip"},
      {"td", "vertical-align", "middle"},
      // SCRIPT and STYLE
      {"script", "display", "none"},
      {"style", "display", "none"},
      {"style", "behavior", "style-bag"},
      {"style", "white-space", "pre"},
      // RECT: paint from the parent, full fill opacity.
      {"rect", "fill-opacity", "1.0"},
      // HR
      {"hr", "border-top-width", "1dip"},
      {"hr", "border-bottom-width", "1dip"},
      {"hr", "height", "0dip"},
      // Others of note
      {"blockquote", "margin-left", "2em"},
      {"blockquote", "margin-top", "1em"},
      {"body", "width", "1*"},
      {"li", "display", "list-item"},
      {"template", "display", "none"},
      {"_unknown", "display", "inline"},
      {"tr", "flow", "table-row"},
  };
  for (const expectation& c : cases) {
    int32_t tag = html::intern_tag_name(c.tag, false);
    EXPECT_EQ(html::testing::read_back(*tag_style(tag), c.property), c.value) << c.tag << " " << c.property;
  }
}

TEST_F(TagDefaultStyles, images_take_the_image_flow_and_row_groups_none) {
  for (const char* name : {"img", "picture", "icon"})
    EXPECT_EQ(tag_style(html::intern_tag_name(name, false))->flow, 15) << name;
  EXPECT_EQ(tag_style(html::tag::id_tbody)->flow, tag_style(html::intern_tag_name("_unknown", false))->flow);
}

TEST_F(TagDefaultStyles, colours_are_system_references_until_resolved) {
  tool::handle<html::style> td = tag_style(html::tag::id_td);
  EXPECT_EQ(td->border_color[0], gool::color_unset + 22);
  tool::handle<html::style> hr = tag_style(html::intern_tag_name("hr", false));
  EXPECT_EQ(hr->border_color[1], gool::color_unset + 16) << "top: button shadow";
  EXPECT_EQ(hr->border_color[3], gool::color_unset + 22) << "bottom: 3D light";
}

TEST_F(TagDefaultStyles, a_shape_takes_its_paint_from_its_parent) {
  tool::handle<html::style> parent = html::testing::styled(u"fill: #102030; stroke: #405060");
  tool::handle<html::style> rect = apply_list(*html::tag_default_style(html::intern_tag_name("rect", false), true));
  EXPECT_EQ(rect->fill, gool::color_inherit);
  rect->inherit(nullptr, nullptr, *parent);
  EXPECT_EQ(rect->fill, parent->fill);
  EXPECT_EQ(rect->stroke, parent->stroke);
}

TEST_F(TagDefaultStyles, kinds_and_shapes_add_their_declarations) {
  html::style_prop_list contents, none, shape;
  EXPECT_TRUE(html::apply_tag_kind_defaults(html::tag::kind_new, contents));
  EXPECT_EQ(html::testing::read_back(*apply_list(contents), "display"), "contents");
  EXPECT_FALSE(html::apply_tag_kind_defaults(9, none));
  EXPECT_TRUE(none.properties.is_empty());
  html::apply_shape_defaults(shape);
  EXPECT_EQ(shape.properties.length(), 5u);
}

TEST_F(TagDefaultStyles, a_tag_registered_later_is_served_the_unknown_tags_list) {
  int32_t later = html::intern_tag_name_slice("velko-test-later-tag");
  EXPECT_FALSE(html::tag_default_style(later, true));
  EXPECT_TRUE(html::tag_default_style(later, false) == html::tag_default_style(0, true));
}

// The context of an element of one tag, for "initial".
class tag_context final : public html::context {
public:
  explicit tag_context(int32_t tag) : tag_(tag) {}
  html::document* get_document() const override { return nullptr; }
  html::view* get_view() const override { return nullptr; }
  tool::async::dispatch* get_view_object() const override { return nullptr; }
  int32_t get_element_tag() const override { return tag_; }

private:
  int32_t tag_;
};

TEST_F(TagDefaultStyles, initial_restores_the_declaration_of_the_elements_tag) {
  tool::handle<html::style_prop_list> declared = html::testing::declared(u"font-size: 3em; margin-top: 5px; font-size: initial; margin-top: initial; color: red; color: initial");
  tag_context h4(html::intern_tag_name("h4", false));
  tool::handle<html::style> heading = apply_list(*declared, &h4);
  EXPECT_EQ(html::testing::read_back(*heading, "font-size"), "1em");
  EXPECT_EQ(html::testing::read_back(*heading, "margin-top"), "1.33em");
  EXPECT_EQ(html::testing::read_back(*heading, "color"), "undefined") << "H4 declares no colour";

  tool::handle<html::style> plain = apply_list(*declared);
  EXPECT_EQ(html::testing::read_back(*plain, "font-size"), "undefined") << "without an element: a new record's field";
}

}  // namespace
