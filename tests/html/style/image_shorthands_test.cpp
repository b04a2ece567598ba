// The background, foreground and list-style shorthands and the image rows, applied with a
// document so that image values resolve to its records.
#include <gtest/gtest.h>

#include <functional>

#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/markup/tags.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::declared;
using testing::narrow_text;

struct shorthand_fixture {
  tool::handle<document> doc{new document(tool::wchars(u"http://example.com/dir/page.htm"), tag::id_html)};

  tool::handle<style> apply(const char16_t* text) {
    document_context ctx(doc.ptr());
    tool::handle<style> s(new style());
    declared(text)->apply_to(&ctx, s.ptr(), style::merge_all, false);
    return s;
  }
};

gool::color_ref shorthand_colour(const char16_t* name) {
  std::u16string text = std::u16string(u"color: ") + name;
  return testing::styled(text.c_str())->color;
}

std::string image_url(const image_ref& ref) { return ref.rec ? std::string(ref.rec->url.c_str()) : std::string("none"); }
// The sheet resolves url(...) against its own location; plain text resolves against the document.
bool image_named(const image_ref& ref, const std::string& name) {
  std::string url = image_url(ref);
  return url.size() >= name.size() && url.compare(url.size() - name.size(), name.size(), name) == 0;
}

length shorthand_px(double n) { return length::from_number(n, length::px); }

TEST(ImageShorthands, BackgroundLayerAndColours) {
  shorthand_fixture f;
  const length autos = length::make_keyword(length::kw_auto);
  auto s = f.apply(u"background-image: url(old.png); background-size: 3px; background: red");
  EXPECT_EQ(s->background_color, shorthand_colour(u"red"));
  EXPECT_EQ(image_url(s->background.image), "none");
  EXPECT_EQ(s->background.attachment, 0);
  EXPECT_EQ(s->background.repeat, 0);
  EXPECT_TRUE(s->background.size[0].equals(autos) && s->background.position[2].equals(autos));
  EXPECT_EQ(s->background_gradient.ptr(), null_gradient::instance());

  struct row {
    const char16_t* text;
    int kind;  // gradient kind, -1 for the shared null gradient
    gool::color_ref color;
  } colours[] = {
      {u"background: red red blue blue", gradient::kind_linear, shorthand_colour(u"red")},
      {u"background: red blue blue red", gradient::kind_linear, shorthand_colour(u"red")},
      {u"background: red blue green yellow", -1, shorthand_colour(u"red")},
      {u"background: red red blue blue 10px", gradient::kind_linear, shorthand_colour(u"red")},
      {u"background: red lime blue white black 10px", -1, shorthand_colour(u"red")},
  };
  for (const row& r : colours) {
    auto c = f.apply(r.text);
    EXPECT_EQ(c->background_color, r.color) << narrow_text(r.text);
    if (r.kind < 0) {
      EXPECT_EQ(c->background_gradient.ptr(), null_gradient::instance()) << narrow_text(r.text);
    }
    else EXPECT_EQ(c->background_gradient->kind(), r.kind) << narrow_text(r.text);
  }
  auto five = f.apply(u"background: red lime blue white black 10px");
  EXPECT_TRUE(five->background.position[0].equals(autos)) << "the fifth colour stops the shorthand";

  auto full = f.apply(u"background: url(a.png) fixed 10px 20px no-repeat");
  EXPECT_TRUE(image_named(full->background.image, "/a.png")) << image_url(full->background.image);
  EXPECT_EQ(full->background.attachment, 1);
  EXPECT_TRUE(full->background.position[0].equals(shorthand_px(10)) && full->background.position[1].equals(shorthand_px(20)));
  EXPECT_EQ(full->background.repeat, 0);
  auto gradient_item = f.apply(u"background: linear-gradient(45deg, red, blue) white");
  EXPECT_EQ(gradient_item->background_gradient->kind(), gradient::kind_linear);
  EXPECT_EQ(gradient_item->background_color, shorthand_colour(u"white"));
}

TEST(ImageShorthands, ForegroundListStyleAndImageRows) {
  shorthand_fixture f;
  auto fg = f.apply(u"foreground: red green");
  EXPECT_EQ(fg->foreground_color, shorthand_colour(u"green"));
  EXPECT_EQ(fg->foreground_gradient.ptr(), null_gradient::instance());

  struct row {
    const char* name;
    const char16_t* text;
    std::function<bool(const style&)> fields;
  } rows[] = {
      {"url text through the pattern", u"background-image: \"url(x.png)\"",
       [](const style& s) { return image_url(s.background.image) == "http://example.com/dir/x.png"; }},
      {"url call", u"foreground-image: url(y.png)",
       [](const style& s) { return image_named(s.foreground.image, "/y.png"); }},
      {"none clears", u"background-image: url(x.png); background-image: none",
       [](const style& s) { return image_url(s.background.image) == "none"; }},
      {"a number is refused", u"background-image: url(x.png); background-image: 12px",
       [](const style& s) { return image_named(s.background.image, "/x.png"); }},
      {"list-style none inside", u"list-style: square; list-style: none inside",
       [](const style& s) { return s.list_style_type == 0 && s.list_style_position == 1; }},
      {"list-style image and skipped items", u"list-style: 12px url(m.png) square",
       [](const style& s) { return image_named(s.list_style_image, "/m.png") && s.list_style_type > 0; }},
      {"list-style-image", u"list-style-image: url(n.png)",
       [](const style& s) { return image_named(s.list_style_image, "/n.png"); }},
  };
  for (const row& r : rows) EXPECT_TRUE(r.fields(*f.apply(r.text))) << r.name;
  // Unknown maps answer two null handles; the call is still taken.
  auto map = f.apply(u"background-image: url(x.png); background-image: image-map(icons, 2, 3)");
  EXPECT_EQ(image_url(map->background.image), "none");
}

}  // namespace
}  // namespace html
