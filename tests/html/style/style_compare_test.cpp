// Comparing computed styles: change kinds, equality with its normalised markers, the box
// geometry test, and the bag's style pool with its sweep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gool/image_filters.h"
#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "html/style/style_property.h"

namespace html {
namespace {

using tool::handle;
using edit = std::function<void(style&)>;

handle<style> made(const edit& e) {
  handle<style> s(new style());
  s->display = style::display_block;
  if (e) e(*s);
  return s;
}

TEST(StyleCompare, ChangeKinds) {
  struct row {
    const char* name;
    edit old_edit, new_edit;
    int kind;
  } rows[] = {
      {"display and colour", nullptr, [](style& s) { s.display = style::display_inline, s.color = 1; }, 5},
      {"colour only", nullptr, [](style& s) { s.color = 1; }, 2},
      {"behavior", [](style& s) { s.behavior = tool::string("button"); }, nullptr, 5},
      {"absolute with another top",
       [](style& s) { s.position = style::absolute, s.top = length(1000, length::px); },
       [](style& s) { s.position = style::absolute, s.top = length(2000, length::px); }, 3},
      {"static with another left", [](style& s) { s.left = length(1000, length::px); },
       [](style& s) { s.left = length(2000, length::px); }, 2},
      {"padding", nullptr, [](style& s) { s.padding[1] = length(3000, length::px); }, 4},
      {"font size", nullptr, [](style& s) { s.font_size = length(12000, length::pt); }, 5},
      {"line height set in the old record", [](style& s) { s.line_height = length(2000, length::px); },
       [](style& s) { s.line_height = length(3000, length::px); }, 4},
      {"line height set in the new record only", nullptr,
       [](style& s) { s.line_height = length(2000, length::px); }, 2},
      {"equal", nullptr, nullptr, 0},
      {"font style not set against normal", nullptr, [](style& s) { s.font_style = 0; }, 0},
      {"opacity not set against 255", nullptr, [](style& s) { s.opacity = 255; }, 0},
      {"opacity 128", nullptr, [](style& s) { s.opacity = 128; }, 2},
      {"name only", nullptr, [](style& s) { s.name = tool::string("n"); }, 0},
  };
  for (const row& r : rows) {
    handle<style> a = made(r.old_edit), b = made(r.new_edit);
    EXPECT_EQ(style::change_kind(a.ptr(), b.ptr()), r.kind) << r.name;
  }
  handle<style> a = made(nullptr);
  EXPECT_EQ(style::change_kind(a.ptr(), a.ptr()), 0);
  handle<style> sized = made([](style& s) { s.font_size = length(12000, length::pt); });
  EXPECT_FALSE(a->metrics_differ(*sized)) << "a field the old record does not set is not compared";
}

TEST(StyleCompare, BoxGeometry) {
  rect_style a, b;
  a.border_style[0] = 1;
  EXPECT_TRUE(a.used_border_width(0).is_keyword(length::kw_medium));
  b.border_style[0] = 0;
  b.border_width[0] = length(5000, length::px);
  length none = b.used_border_width(0);
  EXPECT_EQ(none.unit(), length::ppx);
  EXPECT_EQ(none.stored(), 0);
  rect_style c, d;
  d.background_color = 0x00FF00FF;
  EXPECT_FALSE(c.box_differs(d)) << "colours are not geometry";
  d.visibility = 0;
  EXPECT_FALSE(c.box_differs(d)) << "visibility not set counts as visible";
  d.margin[2] = length(1000, length::px);
  EXPECT_TRUE(c.box_differs(d));

  rect_style h;
  h.height = length(100000, length::px);
  EXPECT_FALSE(h.height_depends_on_content());
  h.max_height = length::make_keyword(length::kw_max_content);
  EXPECT_TRUE(h.height_depends_on_content());
  EXPECT_TRUE(rect_style().height_depends_on_content());
}

TEST(StylePool, EqualRecordsShareOneAndTheSweepKeepsTheHeld) {
  handle<style_bag> bag(new style_bag());
  handle<style> a = made([](style& s) { s.color = 7; });
  handle<style> first = bag->intern_style(*a);
  EXPECT_NE(first.ptr(), a.ptr()) << "the pool keeps its own copy";
  EXPECT_EQ(bag->intern_style(*made([](style& s) { s.color = 7; })).ptr(), first.ptr());

  // 99 more records, every third held outside the pool.
  std::vector<handle<style>> held{first};
  for (int i = 1; i < 100; ++i) {
    handle<style> p = bag->intern_style(*made([i](style& s) { s.z_index = i; }));
    if (i % 3 == 0) held.push_back(p);
  }
  EXPECT_EQ(bag->style_pool().size(), 100u);
  bag->intern_style(*made([](style& s) { s.z_index = 1000; }));
  EXPECT_EQ(bag->style_pool().size(), held.size() + 1) << "the 101st addition swept";
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_EQ(bag->style_pool().item_at(int64_t(i)).ptr(), held[i].ptr()) << "survivors keep their order";

  handle<style_bag> full(new style_bag());
  std::vector<handle<style>> all;
  for (int i = 0; i < 101; ++i) all.push_back(full->intern_style(*made([i](style& s) { s.z_index = i; })));
  EXPECT_EQ(full->style_pool().size(), 101u) << "nothing to drop: the sweep changes nothing";
}

TEST(StylePool, SharedByThreads) {
  handle<style_bag> bag(new style_bag());
  std::vector<std::thread> threads;
  std::vector<handle<style>> seen(6);
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        handle<style> s = bag->intern_style(*made([i](style& r) { r.z_index = i % 40; }));
        if (i == 299) seen[t] = s;
        ASSERT_EQ(s->z_index, i % 40);
      }
    });
  for (std::thread& th : threads) th.join();
  for (const handle<style>& s : seen) EXPECT_EQ(s.ptr(), seen[0].ptr());
}

TEST(StylePool, ClassStyleSharedByThreads) {
  init_name_registries(true);
  handle<style_bag> bag(new style_bag());
  std::u16string sheet = u".slider { width: 5px } .slider:hover { height: 7px } div.slider { margin-left: 1px } .other { width: 9px }";
  css_parser p(tool::string("K"), tool::wchars(sheet.c_str(), sheet.size()), nullptr, tool::string("t.css"), 1);
  parse_style_sheet(p, tool::wchars(), false, bag.ptr());
  uint64_t hover = 0;
  ASSERT_TRUE(element_state_bits_of(tool::chars("hover"), hover));

  std::vector<std::thread> threads;
  std::vector<handle<style>> plain(6), hovered(6);
  for (size_t t = 0; t < plain.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        plain[t] = bag->class_style(tool::wchars(u"slider"), 0, nullptr);
        hovered[t] = bag->class_style(tool::wchars(u"slider"), hover, nullptr);
      }
    });
  for (std::thread& th : threads) th.join();
  for (size_t t = 0; t < plain.size(); ++t) {
    EXPECT_EQ(plain[t].ptr(), plain[0].ptr());
    EXPECT_EQ(hovered[t].ptr(), hovered[0].ptr());
  }
  ASSERT_TRUE(plain[0]);
  EXPECT_EQ(plain[0]->width.stored(), 5000);
  EXPECT_TRUE(plain[0]->height.is_undefined()) << "the hover rule needs the hover state";
  EXPECT_EQ(plain[0]->margin[0].stored(), 1000) << "type tests are not looked at";
  EXPECT_EQ(hovered[0]->height.stored(), 7000);
  EXPECT_FALSE(bag->class_style(tool::wchars(u"none-such"), 0, nullptr));
}


// Matched rules applied, inherited and pooled down a parsed page, as the cascade does.
void cascade_subtree(style_bag& bag, element* e, const style& parent, std::vector<std::pair<element*, handle<style>>>& out) {
  matched_styles matched;
  bag.collect_matching(e, nullptr, matched, 0);
  style computed;
  for (bool important : {false, true})
    for (const auto& entry : matched.entries) entry.block->apply_to(nullptr, &computed, style::merge_all, important);
  computed.inherit(nullptr, e, parent);
  out.push_back({e, bag.intern_style(computed)});
  const style& mine = *out.back().second;
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) cascade_subtree(bag, c, mine, out);
}

TEST(StylePool, CascadeOfAPageSharesEqualRecords) {
  init_name_registries(true);
  handle<document> doc(new document(u"test://p.htm", tag::id_html));
  std::string page = "<html><body><div class=a><p>x</p><p class=b>y</p></div><div class=a><p>z</p></div></body></html>";
  istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page.data()), page.size()), "test://p.htm", false);
  parse_document(nullptr, in, doc.ptr());
  handle<style_bag> bag(new style_bag());
  std::u16string sheet = u"div { display: block; width: 10px; font-size: 10pt } .a p { color: red } p.b { font-size: 2em !important } p { font-size: 3em }";
  css_parser p(tool::string("K"), tool::wchars(sheet.c_str(), sheet.size()), nullptr, tool::string("t.css"), 1);
  parse_style_sheet(p, tool::wchars(), false, bag.ptr());
  std::vector<std::pair<element*, handle<style>>> styled;
  style root;
  cascade_subtree(*bag, doc.ptr(), root, styled);
  std::vector<style*> paragraphs;
  for (auto& [e, s] : styled)
    if (e->tag_id() == tag::id_p) paragraphs.push_back(s.ptr());
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0], paragraphs[2]) << "the two plain paragraphs share one record";
  EXPECT_NE(paragraphs[0], paragraphs[1]);
  EXPECT_EQ(paragraphs[1]->font_size.stored(), 20000) << "2em of 10pt, important";
  EXPECT_TRUE(color_is_set(paragraphs[1]->color));
}


TEST(StyleCompare, ImageLayersAndOpaqueBackgrounds) {
  style a, b;
  b.background.clip = 2;
  EXPECT_FALSE(style::equals(a, b)) << "layers differing only in clip";
  b.background.clip = style_marker::not_set;
  b.background.repeat = 0;
  EXPECT_TRUE(style::equals(a, b)) << "a keyword not set counts as 0";

  style over;
  over.foreground.position[0] = length(5000, length::px);
  over.foreground.clip = 3;
  over.background.attachment = 1;
  style target;
  target.foreground.clip = 1;
  target.background.attachment = 2;
  style::merge_defined(&target, &over, style::merge_box);
  EXPECT_EQ(target.foreground.clip, 3);
  EXPECT_TRUE(target.foreground.position[0].equals(over.foreground.position[0]));
  EXPECT_EQ(target.background.attachment, 2) << "the background group stays without its flag";
  style::merge_defined(&target, &over, style::merge_box_with_background);
  EXPECT_EQ(target.background.attachment, 1);
  EXPECT_EQ(get_style_property(target, 193).type(), tool::value::t_undefined);
  tool::value attachment = get_style_property(target, 53);
  EXPECT_TRUE(attachment.to_string() == tool::ustring(u"fixed"));

  style s;
  s.background_color = gool::make_packed(10, 20, 30);
  s.border_style[0] = 3;
  EXPECT_TRUE(s.has_opaque_background()) << "an opaque colour, whatever the borders";
  s.opacity = 128;
  EXPECT_FALSE(s.has_opaque_background());
  style clear;
  clear.background_color = gool::make_packed(10, 20, 30, 0);
  EXPECT_FALSE(clear.has_opaque_background()) << "a transparent colour and no image";
}


TEST(StylePool, TransitionsKeepRecordsApart) {
  handle<style_bag> bag(new style_bag());
  handle<style> a = made(nullptr), b = made(nullptr);
  b->transition = new transition_def();
  b->transition->duration = tool::value::make_int(5);
  EXPECT_TRUE(style::equals(*a, *b)) << "equality leaves transitions out";
  EXPECT_EQ(style::change_kind(a.ptr(), b.ptr()), 0);
  handle<style> pa = bag->intern_style(*a), pb = bag->intern_style(*b);
  EXPECT_NE(pa.ptr(), pb.ptr()) << "the pool keeps each element's transitions";
  handle<style> c = made(nullptr);
  c->transition = new transition_def();
  c->transition->duration = tool::value::make_int(5);
  EXPECT_EQ(bag->intern_style(*c).ptr(), pb.ptr()) << "equal definitions share";
}

TEST(StyleCompare, VariablesMergeCompareAndReadBack) {
  uint32_t id = attribute_id_of_cstr("--accent");
  handle<style> source = made(nullptr), target = made(nullptr);
  source->vars.set(id, tool::value::make_int(3));
  style::merge_defined(target.ptr(), source.ptr(), 126);
  EXPECT_TRUE(target->vars.is_empty()) << "126 carries no variables";
  style::merge_defined(target.ptr(), source.ptr(), style::merge_all);
  EXPECT_TRUE(style::equals(*target, *source));
  uint32_t h = target->vars.hash();
  EXPECT_FALSE(target->vars.set(id, tool::value::make_int(3))) << "the same value changes nothing";
  EXPECT_EQ(target->vars.hash(), h);
  EXPECT_TRUE(target->vars.set(id, tool::value::make_int(4)));
  EXPECT_FALSE(style::equals(*target, *source));
  EXPECT_EQ(get_style_property_by_name(*target, tool::chars("--accent")).get_int32(), 4);
  EXPECT_TRUE(get_style_property_by_name(*target, tool::chars("--other")).is_undefined());
  handle<style> copy(new style(*source));
  EXPECT_TRUE(copy->vars.equals(source->vars));
}


handle<transforms> translated(double x) {
  handle<transforms> t(new transforms());
  tool::handle<x_translation> item(new x_translation());
  item->x = length::from_number(x, length::px);
  t->items.push(item);
  return t;
}

TEST(StyleCompare, ShadowsGradientsAndTransforms) {
  handle<style> a = made(nullptr), b = made(nullptr);
  a->transforms = translated(5);
  b->transforms = translated(5);
  EXPECT_TRUE(style::equals(*a, *b)) << "equal transform lists";
  EXPECT_EQ(a->hash(), b->hash());
  b->transforms = translated(6);
  EXPECT_FALSE(style::equals(*a, *b));
  handle<style> copy(new style(*a));
  EXPECT_EQ(copy->transforms.ptr(), a->transforms.ptr()) << "a copy shares the list";
  EXPECT_EQ(get_style_property(*a, 163).array_items().length, 1u);

  handle<style> parent = made(nullptr), child = made(nullptr);
  parent->text_shadow = new shadow_def();
  parent->text_shadow->offset_x = length::from_number(2, length::px);
  parent->text_shadow->kind = shadow_def::inset;
  child->text_shadow = new shadow_def(*shadow_def::none());
  child->box_shadow = new shadow_def(*shadow_def::none());
  parent->box_shadow = parent->text_shadow;
  child->inherit(nullptr, nullptr, *parent);
  EXPECT_EQ(child->text_shadow.ptr(), parent->text_shadow.ptr()) << "the empty shadow inherits";
  EXPECT_EQ(child->box_shadow.ptr(), parent->box_shadow.ptr());
  tool::value shadow = get_style_property(*child, 27);
  ASSERT_EQ(shadow.array_items().length, 4u) << "inset, x, y and blur";
  EXPECT_TRUE(shadow.array_items()[0].is_symbol());

  handle<style> plain = made(nullptr), shadowed = made(nullptr);
  shadowed->box_shadow = new shadow_def(*parent->box_shadow);
  EXPECT_FALSE(style::equals(*plain, *shadowed));
  plain->box_shadow = new shadow_def(*parent->box_shadow);
  EXPECT_TRUE(style::equals(*plain, *shadowed)) << "shadows compare by their fields";
}


TEST(StylePool, PooledRecordsCarryTheHashOfTheirFields) {
  init_name_registries(true);
  uint32_t var_id = attribute_id_of_cstr("--pool");
  struct row {
    const char* name;
    edit change;
  } rows[] = {
      {"plain", nullptr},
      {"colour", [](style& s) { s.color = 9; }},
      {"named", [](style& s) { s.name = tool::string("n"); }},
      {"transformed", [](style& s) { s.transforms = translated(3); }},
      {"variable", [var_id](style& s) { s.vars.set(var_id, tool::value::make_int(4)); }},
      {"transition", [](style& s) { s.transition = new transition_def(); }},
  };
  handle<style_bag> bag(new style_bag());
  for (const row& r : rows) {
    handle<style> pooled = bag->intern_style(*made(r.change));
    EXPECT_EQ(pooled->hash_, style(*pooled).hash()) << r.name;
    EXPECT_EQ(bag->intern_style(*made(r.change)).ptr(), pooled.ptr()) << r.name << " shared";
  }
}

TEST(StylePool, ThousandsOfDistinctRecordsStayShared) {
  handle<style_bag> bag(new style_bag());
  std::vector<handle<style>> held;
  for (int i = 0; i < 3000; ++i) held.push_back(bag->intern_style(*made([i](style& s) { s.z_index = i; })));
  EXPECT_EQ(bag->style_pool().size(), held.size());
  EXPECT_LE(bag->style_pool().size(), bag->style_pool().bucket_count()) << "the table grew";
  for (int i = 0; i < 3000; ++i)
    ASSERT_EQ(bag->intern_style(*made([i](style& s) { s.z_index = i; })).ptr(), held[size_t(i)].ptr()) << i;
}

TEST(StyleMerge, AdditiveLayerChainsAppend) {
  style target, source;
  target.background.transformation = new gool::image_filter_flip_x();
  source.background.transformation = new gool::image_filter_flip_y();
  style shared = target;
  style::merge_defined(&shared, &source, style::merge_box_with_background);
  EXPECT_EQ(shared.background.transformation.ptr(), source.background.transformation.ptr()) << "no mark: the source's chain";
  source.background.transformation_set = 1;
  style::merge_defined(&target, &source, style::merge_box_with_background);
  ASSERT_TRUE(target.background.transformation);
  EXPECT_EQ(target.background.transformation->type_code(), gool::image_filter::flip_x);
  ASSERT_TRUE(target.background.transformation->next);
  EXPECT_EQ(target.background.transformation->next->type_code(), gool::image_filter::flip_y);
  EXPECT_EQ(target.background.transformation_set, 1);
  EXPECT_FALSE(source.background.transformation->next) << "the source's chain is copied, not changed";

  target.display = style::display_block;
  std::string names;
  target.visit_properties([&](const tool::string& name, const tool::value&) { names += std::string(name.c_str()) + " "; });
  EXPECT_EQ(names, "display font-family ") << "the family reads back even when empty";
}

}  // namespace
}  // namespace html
