// "filter" and "backdrop-filter" from declaration text, and the image transformations of the
// layers: the filter chains they build and the diagnostics of refused calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gool/image_filters.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"
#include "tool/debug_output.h"

namespace html {
namespace {

using testing::narrow_text;
using testing::styled;

// Collects the diagnostics written while it lives.
class filter_messages {
public:
  // The current output is saved before this object replaces it, and the destructor puts it back,
  // so collectors must end in the reverse order of their creation. The registered parameter is
  // this object's address, so it has to stay in place while it is installed.
  filter_messages() : previous_(tool::get_debug_output()) { tool::set_debug_output(record, this); }
  ~filter_messages() { tool::set_debug_output(previous_.callback, previous_.parameter); }
  std::vector<std::string> texts;

private:
  // The callback is a static function, so the collector comes back through self, the pointer
  // registered in the constructor. The text is taken by its length, and each UTF-16 unit is
  // narrowed to one char, which suits the ASCII messages compared below.
  static void record(void* self, unsigned, unsigned, const char16_t* text, unsigned length) {
    static_cast<filter_messages*>(self)->texts.emplace_back(text, text + length);
  }
  tool::debug_output previous_;
};

// A missing list counts as size_t(-1), which keeps it apart from a list that exists but is empty:
// "blur(2px) none" gives 0, while "blur(2px) bogus(1)" gives -1.
size_t filter_count(const tool::handle<filter_v::list_t>& list) { return list ? list->items.length() : size_t(-1); }

TEST(FilterList, CheckedCallsReplaceTheList) {
  struct row {
    const char16_t* text;
    size_t count;  // -1: no list
  } rows[] = {
      {u"filter: blur(2px) brightness(50%)", 2},
      {u"filter: blur(2px) bogus(1)", size_t(-1)},
      {u"filter: blur(2px) none", 0},
      {u"filter: drop-shadow(1px, 1px)", 1},
      {u"filter: drop-shadow(1px 1px)", size_t(-1)},  // one array argument is not unpacked
      {u"filter: drop-shadow(1px, 1px, red)", 1},
      {u"filter: drop-shadow(1px)", size_t(-1)},
      {u"filter: drop-shadow(1px, 1px, red, blue)", size_t(-1)},
      {u"filter: hue-rotate(90)", size_t(-1)},
      {u"filter: hue-rotate(90deg)", 1},
      {u"filter: invert(1, 2, 3)", 1},
      {u"filter: grayscale(0.5) sepia(1) saturate(2) contrast(3) opacity(40%)", 5},
      {u"filter: blur(2)", size_t(-1)},
      {u"filter: 12px", size_t(-1)},
  };
  // Every row starts from a new record, so -1 means the declaration stored nothing at all. One
  // refused call rejects its whole list: the good blur(2px) before bogus(1) does not survive
  // alone. Units matter too, as hue-rotate(90) is refused and hue-rotate(90deg) accepted.
  for (const row& r : rows) {
    auto s = styled(r.text);
    EXPECT_EQ(filter_count(s->filter), r.count) << narrow_text(r.text);
  }
  auto kept = styled(u"backdrop-filter: blur(2px); backdrop-filter: blur(2px) bogus(1)");
  ASSERT_EQ(filter_count(kept->backdrop_filter), 1u) << "a refused list keeps the old one";
  // The two properties have separate fields, so backdrop-filter must leave filter unset.
  EXPECT_FALSE(kept->filter);
}

TEST(FilterList, ComparedByValues) {
  auto a = styled(u"filter: blur(2px)");
  auto b = styled(u"filter: blur(2px)");
  auto c = styled(u"filter: blur(3px)");
  auto none = styled(u"filter: none");
  tool::handle<style> plain(new style());
  EXPECT_TRUE(style::equals(*a, *b));
  EXPECT_FALSE(style::equals(*a, *c));
  // "none" stores an empty list and plain has no list, yet the two must compare equal.
  EXPECT_TRUE(style::equals(*none, *plain)) << "an empty list is no list";
  tool::handle<style> merged(new style());
  // The narrower merge_box selection is already enough to carry the filter into an empty record.
  style::merge_defined(merged.ptr(), a.ptr(), style::merge_box);
  EXPECT_EQ(merged->filter, a->filter);
}

// Follows i links from the head and returns null when the chain ends first. Index 3 of a chain of
// three is therefore null, which is how a test checks that nothing follows the last expected
// filter.
const gool::image_filter* chain_at(const image_layer& layer, int i) {
  const gool::image_filter* f = layer.transformation.ptr();
  while (f && i--) f = f->next.ptr();
  return f;
}

TEST(ImageTransformation, CallsBecomeAChain) {
  auto s = styled(u"background-image-transformation: contrast(2) flip-x() opacity(128)");
  const auto* cbg = dynamic_cast<const gool::image_filter_contrast_brightness_gamma*>(chain_at(s->background, 0));
  ASSERT_TRUE(cbg);
  // contrast(2) is stored as 1, the upper limit for the single-value call. Brightness 0.5 and
  // gamma 1 are what the filter holds for the parts the call does not name.
  EXPECT_EQ(cbg->contrast, 1.0f);
  EXPECT_EQ(cbg->brightness, 0.5f);
  EXPECT_EQ(cbg->gamma, 1.0f);
  EXPECT_EQ(chain_at(s->background, 1)->type_code(), gool::image_filter::flip_x);
  const auto* op = dynamic_cast<const gool::image_filter_opacity*>(chain_at(s->background, 2));
  ASSERT_TRUE(op);
  // Opacity is written on a scale of 0 to 255 and stored as a fraction: 128 / 255 is about 0.502.
  EXPECT_NEAR(op->number, 128 / 255.0, 1e-6);
  EXPECT_FALSE(chain_at(s->background, 3));

  struct cbg_row {
    const char16_t* text;
    float contrast, brightness, gamma;
  } cbgs[] = {
      {u"foreground-image-transformation: contrast-brightness-gamma(0.5, 0.5, 3)", 0.5f, 0.5f, 3},
      {u"foreground-image-transformation: gamma(3)", 0.5f, 0.5f, 1},
      {u"foreground-image-transformation: brightness(-1)", 0.5f, 0, 1},
  };
  // The single-value calls limit their argument, so gamma(3) is stored as 1 and brightness(-1) as
  // 0. The three-argument call keeps its gamma of 3 as written.
  for (const cbg_row& r : cbgs) {
    auto f = styled(r.text);
    const auto* g = dynamic_cast<const gool::image_filter_contrast_brightness_gamma*>(f->foreground.transformation.ptr());
    // The cast gives null both for an empty chain and for another filter type, so the test has to
    // stop here before g is read.
    ASSERT_TRUE(g) << narrow_text(r.text);
    EXPECT_EQ(g->contrast, r.contrast) << narrow_text(r.text);
    EXPECT_EQ(g->brightness, r.brightness) << narrow_text(r.text);
    EXPECT_EQ(g->gamma, r.gamma) << narrow_text(r.text);
  }

  // The checks below address links by position, so they must follow the order of the calls in this
  // text. The closing "none" does not empty the chain: it becomes a fifth link with its own type
  // code.
  auto colors = styled(u"background-image-transformation: colorize(#ff0000) hue(90) saturation(0.25) color-schema(red) none");
  const auto* colorize = dynamic_cast<const gool::image_filter_colorize*>(chain_at(colors->background, 0));
  ASSERT_TRUE(colorize);
  // Alpha sits in the top byte, so the opaque #ff0000 reads as FF FF 00 00.
  EXPECT_EQ(colorize->color, 0xFFFF0000u);
  EXPECT_EQ(static_cast<const gool::image_filter_number_t*>(chain_at(colors->background, 1))->number, 90.0f);
  EXPECT_EQ(static_cast<const gool::image_filter_number_t*>(chain_at(colors->background, 2))->number, 0.25f);
  EXPECT_EQ(chain_at(colors->background, 3)->color_count(), 1);
  EXPECT_EQ(chain_at(colors->background, 4)->type_code(), gool::image_filter::none);
  auto system = styled(u"background-image-transformation: color-schema(system)");
  // The word "system" stands for a full set of five colours, while a single colour, as in
  // color-schema(red) above, counts as one.
  EXPECT_EQ(system->background.transformation->color_count(), 5);
}

TEST(ImageTransformation, TildeMarksAndFailuresClear) {
  auto marked = styled(u"background-image-transformation: flip-y(); background-image-transformation: ~");
  // The lone ~ sets the mark without touching the chain that the earlier declaration built.
  EXPECT_EQ(marked->background.transformation_set, 1);
  ASSERT_TRUE(marked->background.transformation) << "~ alone keeps the chain";
  EXPECT_EQ(marked->background.transformation->type_code(), gool::image_filter::flip_y);

  // The collector must exist before the text is parsed, because the message is written during that
  // parse.
  filter_messages messages;
  // The first declaration sets both the mark and a chain. The second has two colours where one or
  // five are needed, and its failure clears both, unlike a refused filter list, which keeps the
  // old value.
  auto failed = styled(u"background-image-transformation: ~ flip-y(); background-image-transformation: color-schema(red, green)");
  EXPECT_FALSE(failed->background.transformation);
  EXPECT_EQ(failed->background.transformation_set, 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "image-transformation, color-schema() function: wrong number of arguments - either 1 or 5\n");
}

TEST(ImageTransformation, RefusedCallsReportTheirTexts) {
  struct row {
    const char16_t* call;
    const char* message;
  } rows[] = {
      {u"color-schema(12px)", "image-transformation, color-schema() function: bad color value\n"},
      {u"contrast-brightness-gamma(1, 2)", "image-transformation, contrast-brightness-gamma() function: wrong number of arguments - 3\n"},
      {u"contrast(1, 2)", "image-transformation, contrast() function: wrong number of arguments - 1\n"},
      {u"brightness()", "image-transformation, brightness() function: wrong number of arguments - 1\n"},
      {u"gamma(1, 2)", "image-transformation, gamma() function: wrong number of arguments - 1\n"},
      {u"colorize(--accent)", "image-transformation, colorize() function: bad color value: --accent\n"},
      {u"colorize(red, blue)", "image-transformation, colorize() function: wrong number of arguments - 1\n"},
      {u"hue(12px)", "image-transformation, hue() function: bad hue value: 12px\n"},
      {u"hue(1, 2)", "image-transformation, hue() function: wrong number of arguments - 1\n"},
      {u"saturation(12px)", "image-transformation, saturation() function: bad color value: 12px\n"},
      {u"saturation()", "image-transformation, saturation() function: wrong number of arguments - 1\n"},
      {u"opacity(50%)", "image-transformation, opacity() function: bad opacity value\n"},
      {u"opacity(1, 2)", "image-transformation, opacity() function: wrong number of arguments - 1\n"},
      {u"sparkle(1)", "image-transformation, function 'sparkle' is not supported\n"},
  };
  for (const row& r : rows) {
    // A new collector for each row starts with no texts and is gone before the next one is made,
    // so a message cannot be counted for the wrong row.
    filter_messages messages;
    // A valid flip-x() goes first, so an empty result proves that the whole chain is dropped and
    // not just the bad call.
    std::u16string text = std::u16string(u"background-image-transformation: flip-x() ") + r.call;
    auto s = styled(text.c_str());
    EXPECT_FALSE(s->background.transformation) << narrow_text(r.call);
    // Exactly one message is required, and the test must stop otherwise, since texts[0] does not
    // exist when nothing was written.
    ASSERT_EQ(messages.texts.size(), 1u) << narrow_text(r.call);
    EXPECT_EQ(messages.texts[0], r.message);
  }
  filter_messages quiet;
  auto word = styled(u"background-image-transformation: flip-x() bogus");
  EXPECT_FALSE(word->background.transformation);
  EXPECT_TRUE(quiet.texts.empty()) << "a bare word is refused without a message";
}

}  // namespace
}  // namespace html
