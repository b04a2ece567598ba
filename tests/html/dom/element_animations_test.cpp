// Animators started by style changes: none before the document is ready or without a factory,
// then a property transition when a transitioned property changes.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/styled_page.h"
#include "html/markup/attribute_names.h"
#include "html/paint/animator_factory.h"

namespace {

using dom_test::styled_page;

struct logging_factory : html::animator_factory {
  std::string made;
  tool::handle<html::animation> create(int kind, html::view*, html::element* e, const html::style*,
                                       const html::style*) override {
    made += std::to_string(kind) + " " + dom_test::label(e) + ";";
    return new html::animation();
  }
  bool retarget(html::animation*, html::view*, html::element*, const html::style*, const html::style*) override {
    return true;
  }
};

struct factory_scope {
  explicit factory_scope(html::animator_factory* f) : was(html::installed_animator_factory()) {
    html::install_animator_factory(f);
  }
  ~factory_scope() { html::install_animator_factory(was); }
  html::animator_factory* was;
};

const char* transition_page =
    "<style>p { display: block; transition: color 100ms } .red { color: red } .wide { width: 40px }</style>"
    "<div id=box><p id=t>x</p></div>";

// The element is drawn in its current style, then its class changes and it restyles.
void change_class(styled_page& page, const char16_t* cls) {
  html::element* t = page.at("t");
  t->shown_style = t->used_style;
  t->attributes.set(html::attribute::id_class, cls);
  t->request_restyle(page.view.ptr());
  page.view->on_idle();
}

TEST(ElementAnimations, NoTransitionStartsBeforeTheDocumentIsReady) {
  logging_factory f;
  factory_scope scope(&f);
  styled_page page(transition_page);
  page.style_all();
  change_class(page, u"red");
  EXPECT_EQ(f.made, "") << "the document is not ready";
  page.doc->ready_state = 4;
  change_class(page, u"wide");
  EXPECT_EQ(f.made, "2 p#t;") << "the colour goes back";
  f.made.clear();
  change_class(page, u"wide red");
  EXPECT_EQ(f.made, "2 p#t;");
}

TEST(ElementAnimations, NothingStartsWithoutAFactoryOrWithoutATransitionedChange) {
  {
    factory_scope none(nullptr);
    styled_page page(transition_page);
    page.doc->ready_state = 4;
    page.style_all();
    change_class(page, u"red");
    EXPECT_FALSE(page.at("t")->animations);
  }
  logging_factory f;
  factory_scope scope(&f);
  styled_page page(transition_page);
  page.doc->ready_state = 4;
  page.style_all();
  change_class(page, u"wide");
  EXPECT_EQ(f.made, "") << "width is not transitioned";
}

}  // namespace
