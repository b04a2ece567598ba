// Image elements: replaced sizes from the image at the view's resolution (box-tree dumps), the
// loading states and events of a source that arrives later or fails, "src" removal, and images
// set as the element's value.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/dom/document_image_fixture.h"
#include "html/layout/kinds/block_image.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/event.h"
#include "tool/value/value.h"

namespace {

using image_test::cells_bitmap;
using image_test::encoded_png;

// A document of image elements in a view that serves a 200 x 100 picture as "wide.png".
struct ImageLayout : ::testing::Test {
  ImageLayout() {
    html::init_name_registries(true);
    v->client_size = {400, 600};
    v->sources["test://img/wide.png"] = encoded_png(cells_bitmap(2, 1, 100, 100).ptr());
    v->sources["test://img/bad.png"] = "not an image";
  }
  ~ImageLayout() override {
    if (doc) doc->dispose_node(nullptr);
  }

  void load(const std::string& markup) {
    doc = new html::document(u"test://img/page.htm", html::tag::id_html);
    v->shown = doc.ptr();
    doc->attach_view(v.ptr());
    std::string page = "<style>img { display: block; }</style>" + markup;
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(page.data()), page.size()), "test://img/page.htm",
                     false);
    html::parse_document(v.ptr(), in, doc.ptr());
    doc->number_children();
    doc->update_state_styles(v.ptr());
  }
  std::string lay_out(const std::string& markup) {
    load(markup);
    doc->layout_as_root(v.ptr(), {400, 600});
    return box_tree::dump(v.ptr(), doc.ptr());
  }
  html::element* by_id(const char16_t* id) { return doc->find_by_id(tool::wchars(id)); }
  // The behavior events posted to the element, by code.
  std::vector<int> posted_codes(html::element* e) {
    std::vector<int> codes;
    for (const auto& ev : v->posted_events)
      if (ev->target.ptr() == e) codes.push_back(ev->get_code());
    return codes;
  }

  tool::handle<image_test::image_view> v = new image_test::image_view();
  tool::handle<html::document> doc;
};

const char* const image_sizes_page =
    "<img#natural src=wide.png>"
    "<img#width src=wide.png style='width: 100px'>"
    "<img#height src=wide.png style='height: 50px'>"
    "<img#limited src=wide.png style='max-width: 80px'>"
    "<img#missing src=absent.png>"
    "<img#undecodable src=bad.png>"
    "<img#nothing>";

TEST_F(ImageLayout, ReplacedSizesFollowTheImage) {
  std::string dump = lay_out(image_sizes_page);
  EXPECT_EQ(box_tree::compare_with_file("image_sizes", dump), "");
  html::element* natural = by_id(u"natural");
  ASSERT_TRUE(natural);
  EXPECT_EQ(natural->get_type_name(), tool::chars("html.block_image"));
  EXPECT_EQ(natural->get_layout_kind(), html::kind_image);
}

TEST_F(ImageLayout, ReplacedSizesScaleWithTheResolution) {
  image_test::screen_resolution dpi(192);
  std::string dump = lay_out(image_sizes_page);
  EXPECT_EQ(box_tree::compare_with_file("image_sizes_192dpi", dump), "");
}

TEST_F(ImageLayout, LoadingStatesAndEvents) {
  v->later.insert("test://img/wide.png");
  lay_out("<img#late src=wide.png><img#failed src=bad.png>");
  html::element* late = by_id(u"late");
  html::element* failed = by_id(u"failed");
  ASSERT_TRUE(late && failed);
  EXPECT_TRUE(late->has_state(html::state::incomplete));
  EXPECT_TRUE(late->has_state(html::state::busy));
  // A source that fails at once has nothing on its way: neither incomplete nor busy, and says so.
  EXPECT_FALSE(failed->has_state(html::state::incomplete));
  EXPECT_FALSE(failed->has_state(html::state::busy));
  EXPECT_EQ(posted_codes(failed), std::vector<int>{31});

  ASSERT_EQ(v->pending.size(), 1u);
  tool::handle<html::request> r = v->pending[0];
  const std::string& png = v->sources["test://img/wide.png"];
  r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
  r->done = 1;
  doc->on_request_complete(v.ptr(), r.ptr());
  EXPECT_FALSE(late->has_state(html::state::incomplete));
  EXPECT_FALSE(late->has_state(html::state::busy));
  EXPECT_EQ(posted_codes(late), std::vector<int>{30});
  EXPECT_TRUE(late->foreground_image(v.ptr()));

  // A source that fails later stops being incomplete once it has failed.
  v->later.insert("test://img/gone.png");
  failed->set_attribute(html::attribute::id_src, u"gone.png", v.ptr());
  EXPECT_TRUE(failed->has_state(html::state::incomplete));
  ASSERT_EQ(v->pending.size(), 2u);
  v->pending[1]->done = 1;
  doc->on_request_complete(v.ptr(), v->pending[1].ptr());
  EXPECT_FALSE(failed->has_state(html::state::incomplete));
  EXPECT_FALSE(failed->has_state(html::state::busy));
  EXPECT_EQ(posted_codes(failed), (std::vector<int>{31, 31}));

  // Removing "src" drops the image and the loading states.
  failed->remove_attribute(html::attribute::id_src, v.ptr());
  EXPECT_FALSE(failed->has_state(html::state::incomplete));
  EXPECT_FALSE(failed->foreground_image(v.ptr()));
  late->remove_attribute(html::attribute::id_src, v.ptr());
  EXPECT_FALSE(late->foreground_image(v.ptr()));
}

TEST_F(ImageLayout, ValuesSetTheImage) {
  lay_out("<img#shown>");
  html::element* img = by_id(u"shown");
  ASSERT_TRUE(img);
  tool::value out;
  ASSERT_TRUE(img->get_element_value(v.ptr(), out));
  EXPECT_EQ(out.type(), tool::value::t_undefined);

  // Bytes decode into the image, named by their digest.
  const std::string& png = v->sources["test://img/wide.png"];
  tool::bytes data(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  EXPECT_TRUE(img->set_element_value(v.ptr(), tool::value::make_bytes(data)));
  tool::handle<gool::image> shown = img->foreground_image(v.ptr());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->get_size(), (gool::size{200, 100}));
  EXPECT_TRUE(std::string(shown->url.c_str()).starts_with("temp:"));
  EXPECT_EQ(shown->url.length(), 5u + 32u);
  ASSERT_TRUE(img->get_element_value(v.ptr(), out));
  EXPECT_EQ(out.get_resource(), shown.ptr());

  // Bytes that do not decode are refused and keep the image.
  const char junk[] = "junk";
  EXPECT_FALSE(img->set_element_value(v.ptr(), tool::value::make_bytes(tool::bytes(reinterpret_cast<const uint8_t*>(junk), 4))));
  EXPECT_EQ(img->foreground_image(v.ptr()), shown);

  // An image object, then null, then a source text.
  tool::handle<gool::bitmap> small = cells_bitmap(1, 1, 3, 3);
  EXPECT_TRUE(img->set_element_value(v.ptr(), tool::value::make_resource(small.ptr())));
  EXPECT_EQ(img->foreground_image(v.ptr()).ptr(), small.ptr());
  EXPECT_TRUE(img->set_element_value(v.ptr(), tool::value::make_null()));
  EXPECT_FALSE(img->foreground_image(v.ptr()));
  EXPECT_TRUE(img->set_element_value(v.ptr(), tool::value::make_string(u"wide.png")));
  ASSERT_TRUE(img->foreground_image(v.ptr()));
  EXPECT_EQ(img->foreground_image(v.ptr())->get_size(), (gool::size{200, 100}));
  EXPECT_FALSE(img->set_element_value(v.ptr(), tool::value::make_int(3)));
}

}  // namespace
