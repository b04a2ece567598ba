#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "gool/bitmap.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "support/small_stack.h"

namespace html {
namespace {

class kind_behavior : public ctl {
public:
  explicit kind_behavior(int kind) : kind(kind) {}
  int get_type() const override { return kind; }
  int kind;
};

TEST(ElementResources, ControlKindsComeFromBehaviorsFirst) {
  struct {
    const char* name;
    const char* tree;
    uint64_t state;
    std::vector<int> behavior_kinds;
    int expected;
  } cases[] = {
      {"plain", "div", 0, {}, 0},
      {"the first behavior that names a kind", "div", 0, {1, 5, 6}, 5},
      {"no behavior names one", "input[type=hidden]", 0, {1}, 34},
      {"a hidden widget", "widget[type=hidden]", 0, {}, 34},
      {"only exactly hidden", "input[type=Hidden]", 0, {}, 0},
      {"a tooltip popup", "div[role=tooltip]", state::popup, {}, 33},
      {"a tooltip role without the popup state", "div[role=tooltip]", 0, {}, 0},
      {"a behavior wins over the element", "input[type=hidden]", 0, {2}, 2},
  };
  for (auto& c : cases) {
    element_handle e = dom_test::build_element(c.tree);
    e->state |= c.state;
    for (int kind : c.behavior_kinds) e->attach_behavior(nullptr, new kind_behavior(kind));
    EXPECT_EQ(e->get_control_kind(), c.expected) << c.name;
  }
}

// Shows a foreground and a background image named by its "src" and "href" attributes.
class imaged_element : public element {
public:
  imaged_element() : element(tag::id_div) {}
  tool::handle<gool::image> foreground_image(view*) override { return image_named(attribute::id_src); }
  tool::handle<gool::image> background_image(view*) override { return image_named(attribute::id_href); }

private:
  tool::handle<gool::image> image_named(uint32_t attr) {
    tool::ustring url = attributes.get(attr);
    if (url.is_empty()) return nullptr;
    tool::handle<gool::image> img(new gool::bitmap(gool::size{1, 1}, false, false));
    img->url = tool::string(dom_test::utf8(url).c_str());
    return img;
  }
};

tool::handle<imaged_element> imaged(element* parent, const char16_t* src, const char16_t* href) {
  tool::handle<imaged_element> e(new imaged_element());
  if (src) e->attributes.set(attribute::id_src, src);
  if (href) e->attributes.set(attribute::id_href, href);
  if (parent) {
    e->set_parent_link(parent);
    e->set_index(int(parent->children.length()));
    parent->children.push(e);
  }
  return e;
}

TEST(ElementResources, ImagesAreVisitedInDocumentOrder) {
  tool::handle<imaged_element> root = imaged(nullptr, u"a", nullptr);
  element* first = imaged(root.ptr(), nullptr, u"b").ptr();
  imaged(first, u"c", u"d");
  imaged(root.ptr(), u"e", nullptr);
  std::string seen;
  root->for_each_image(nullptr, [&](const tool::string& url, gool::image*) { seen += url.c_str(); });
  EXPECT_EQ(seen, "abcde");
}

TEST(ElementResources, ImagesOfADeepChainUseNoStackPerLevel) {
  tool::handle<imaged_element> root = imaged(nullptr, nullptr, nullptr);
  element* e = root.ptr();
  for (int i = 0; i < test_support::deep_chain_levels; ++i) e = imaged(e, nullptr, nullptr).ptr();
  e->attributes.set(attribute::id_src, u"deep");
  int count = 0;
  test_support::run_on_small_stack([&] { root->for_each_image(nullptr, [&](const tool::string&, gool::image*) { ++count; }); },
                                   test_support::deep_chain_stack);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace html
