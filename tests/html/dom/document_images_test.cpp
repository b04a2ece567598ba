// The document's image records and cursors in a view that counts its requests: one record and
// one request per URL, fragments of multi-part images, frames sharing their top document's
// records, arrivals told to every element (down a very deep chain too), the pending count,
// failures, releasing, copies and disposal.
#include <gtest/gtest.h>

#include <cstring>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "gool/path_image.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "tool/value/value.h"
#include "document_image_fixture.h"

namespace {

using html::image_ref;
using html::request;
using image_test::cells_bitmap;
using image_test::image_counter;
using image_test::image_view;
using image_test::encoded_png;

struct DocumentImages : ::testing::Test {
  DocumentImages() {
    v->shown = d.ptr();
    d->attach_view(v.ptr());
    d->append_child(a, nullptr);
    d->append_child(b, nullptr);
    a->attach_behavior(v.ptr(), told_a.ptr());
    b->attach_behavior(v.ptr(), told_b.ptr());
    v->sources["http://x/dir/a.png"] = encoded_png(cells_bitmap(2, 1, 3, 4).ptr());
  }
  ~DocumentImages() override { d->attach_view(nullptr); }

  tool::handle<request> image_request(const char* url) {
    tool::handle<request> r = new request(tool::chars(url), request::image_data);
    r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(v->sources["http://x/dir/a.png"].data()),
                               v->sources["http://x/dir/a.png"].size()));
    r->done = 1;
    return r;
  }

  tool::handle<image_view> v = new image_view();
  tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/dir/page.htm"), html::tag::id_html);
  html::element_handle a = dom_test::build_element("div#a");
  html::element_handle b = dom_test::build_element("div#b");
  tool::handle<image_counter> told_a = new image_counter();
  tool::handle<image_counter> told_b = new image_counter();
};

TEST_F(DocumentImages, OneRecordAndOneRequestPerUrl) {
  image_ref first = d->get_image_record("a.png");
  image_ref second = d->get_image_record("http://x/dir/a.png");
  EXPECT_EQ(first.rec, second.rec);
  EXPECT_EQ(std::string(first.rec->url.c_str()), "http://x/dir/a.png");
  EXPECT_FALSE(first.ensure_loaded(v.ptr(), a.ptr()));
  EXPECT_FALSE(second.ensure_loaded(v.ptr(), b.ptr()));
  EXPECT_EQ(v->count_served("http://x/dir/a.png"), 1);
  ASSERT_TRUE(first.get_image());
  EXPECT_EQ(first.get_image()->get_size(), (gool::size{6, 4}));
  EXPECT_EQ(first.rec->state, 1);
  // Backslashes become slashes; an empty URL gives the shared empty record.
  EXPECT_EQ(std::string(d->get_image_record("sub\\b.png").rec->url.c_str()), "http://x/dir/sub/b.png");
  image_ref empty = d->get_image_record("");
  EXPECT_TRUE(empty.rec && empty.rec->url.is_empty() && !empty.base);
  EXPECT_EQ(d->image_records.size(), 2u);
}

TEST_F(DocumentImages, StyleImageValuesNameRecordsOrNothing) {
  image_ref a_png = d->get_image_record("a.png");
  struct image_value_case {
    tool::value v;
    bool taken;
    bool names_a_png;
  } cases[] = {
      {tool::value::make_string(u"a.png", tool::value::string_url), true, true},
      {tool::value::make_string(u"url(a.png)"), true, true},
      {tool::value::make_string(u"url("), false, false},
      {tool::value::make_string(u"url(a.png"), false, false},
      {tool::value::make_string(u"a.png"), false, false},
      {tool::value::make_string(u"M0 0", tool::value::string_path), true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    image_ref target = a_png;
    EXPECT_EQ(d->image_ref_from_value(target, cases[i].v), cases[i].taken);
    // A value that is not taken leaves the target as it was.
    EXPECT_EQ(target.rec == a_png.rec, cases[i].taken ? cases[i].names_a_png : true);
  }
}

TEST_F(DocumentImages, FragmentsOfAMultiPartImageShareItsBaseRecord) {
  v->sources["http://x/dir/icons.png#close"] = v->sources["http://x/dir/a.png"];
  image_ref close = d->get_image_record("icons.png#close");
  ASSERT_TRUE(close.base);
  EXPECT_EQ(std::string(close.base->url.c_str()), "http://x/dir/icons.png");
  EXPECT_EQ(d->image_records.size(), 2u);
  EXPECT_FALSE(close.ensure_loaded(v.ptr(), a.ptr()));
  ASSERT_TRUE(close.base->image);
  EXPECT_EQ(close.get_image(), close.base->image.ptr()->get_fragment("close").ptr());
  // The base is there: a second fragment is cut from it without a request.
  image_ref open = d->get_image_record("icons.png#open");
  EXPECT_EQ(open.base, close.base);
  EXPECT_TRUE(open.ensure_loaded(v.ptr(), a.ptr()));
  EXPECT_TRUE(open.get_image());
  EXPECT_EQ(v->served.size(), 1u);
}

TEST_F(DocumentImages, AFrameSharesItsTopDocumentsRecords) {
  html::element_handle frame = dom_test::build_element("frame");
  tool::handle<html::document> inner = new html::document(tool::wchars(u"http://x/dir/inner.htm"), html::tag::id_html);
  d->append_child(frame, nullptr);
  frame->append_child(inner, nullptr);
  image_ref top = d->get_image_record("a.png");
  EXPECT_EQ(inner->get_image_record("a.png").rec, top.rec);
  EXPECT_TRUE(inner->image_records.size() == 0);
  image_ref own = inner->get_image_record("b.png");
  EXPECT_TRUE(inner->image_records.exists(tool::string("http://x/dir/b.png")));
  EXPECT_FALSE(d->image_records.exists(tool::string("http://x/dir/b.png")));
  // Data for an image only the top document knows goes to the top document.
  inner->on_image_data(v.ptr(), image_request("http://x/dir/a.png").ptr());
  EXPECT_TRUE(top.get_image());
}

TEST_F(DocumentImages, APendingImageArrivesAndEveryElementIsTold) {
  v->later.insert("http://x/dir/a.png");
  image_ref ref = d->get_image_record("a.png");
  EXPECT_TRUE(ref.ensure_loaded(v.ptr(), a.ptr()));
  EXPECT_TRUE(ref.ensure_loaded(v.ptr(), b.ptr()));
  ASSERT_EQ(v->pending.size(), 1u);
  tool::handle<request> r = v->pending[0];
  r->data.assign(image_request("x").ptr()->data_bytes());
  r->done = 1;
  r->mark_pending(v.ptr());
  d->on_request_complete(v.ptr(), r.ptr());
  EXPECT_EQ(r->handled, 1);
  ASSERT_TRUE(ref.get_image());
  EXPECT_FALSE(ref.ensure_loaded(v.ptr(), a.ptr()));
  EXPECT_EQ(told_a->told, 1);
  EXPECT_EQ(told_b->told, 1);
  EXPECT_EQ(told_a->last.rec, ref.rec);
  EXPECT_EQ(v->refreshes, 1);
  EXPECT_EQ(v->completes, 1);
  // Delivered once: a second completion of the same request is not routed again.
  d->on_request_complete(v.ptr(), r.ptr());
  EXPECT_EQ(told_a->told, 1);
  EXPECT_EQ(d->pending_resources, 0);
  // A busy view takes the image without telling anyone.
  v->busy_state = 1;
  d->on_image_data(v.ptr(), image_request("http://x/dir/c.png").ptr());
  EXPECT_TRUE(d->get_image_record("c.png").get_image());
  EXPECT_EQ(told_a->told, 1);
  EXPECT_EQ(v->refreshes, 1);
}

TEST_F(DocumentImages, ThePendingCountTellsTheViewOnceAtZero) {
  const int32_t kinds[] = {request::image_data, request::style_sheet_data, request::cursor_data, request::document_data};
  std::vector<tool::handle<request>> issued;
  for (int32_t kind : kinds) {
    issued.push_back(new request(tool::chars("http://x/dir/z.cur"), kind));
    issued.back()->mark_pending(v.ptr());
    issued.back()->mark_pending(v.ptr());  // counted once however often it is marked
  }
  EXPECT_EQ(d->pending_resources, 3);
  EXPECT_EQ(d->pending_style_sheets, 1);
  // A request answered at once was never counted: it changes nothing and tells nothing, so a
  // local picture cannot announce a page whose other resources are still on their way.
  d->on_request_complete(v.ptr(), image_request("file:///local.png").ptr());
  std::vector<int32_t> counts{d->pending_resources};
  std::vector<int32_t> sheets{d->pending_style_sheets};
  std::vector<int> completes{v->completes};
  for (tool::handle<request>& r : issued) {
    r->done = 1;
    d->on_request_complete(v.ptr(), r.ptr());
    counts.push_back(d->pending_resources);
    sheets.push_back(d->pending_style_sheets);
    completes.push_back(v->completes);
  }
  // The document request is not counted.
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 2, 1, 0, 0}));
  EXPECT_EQ(sheets, (std::vector<int32_t>{1, 1, 0, 0, 0}));
  EXPECT_EQ(completes, (std::vector<int>{0, 0, 0, 1, 1}));
  // Delivered once: completing a request again counts nothing.
  d->on_request_complete(v.ptr(), issued[0].ptr());
  EXPECT_EQ(d->pending_resources, 0);
  EXPECT_EQ(v->completes, 1);
}

TEST_F(DocumentImages, FailuresMarkTheRecordFailedWithoutNewRequests) {
  struct {
    const char* url;
    const char* bytes;  // null: the fetch brings nothing
    bool pending;       // the fetch ends later, through the document
  } cases[] = {{"http://x/dir/bad.png", "not an image", false},
               {"http://x/dir/missing.png", nullptr, false},
               {"http://x/dir/late-bad.png", "not an image", true},
               {"http://x/dir/late-missing.png", nullptr, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    if (c.pending) v->later.insert(c.url);
    else if (c.bytes) v->sources[c.url] = c.bytes;
    image_ref ref = d->get_image_record(c.url);
    EXPECT_EQ(ref.ensure_loaded(v.ptr(), a.ptr()), c.pending);
    if (c.pending) {
      EXPECT_TRUE(ref.ensure_loaded(v.ptr(), a.ptr()));  // on its way
      tool::handle<request> r = v->pending.back();
      if (c.bytes) r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(c.bytes), strlen(c.bytes)));
      r->done = 1;
      d->on_request_complete(v.ptr(), r.ptr());
    }
    EXPECT_FALSE(ref.get_image());
    EXPECT_EQ(ref.rec->state, html::image_rec::failed);
    // Failed, not on its way, and never asked for again.
    EXPECT_FALSE(ref.ensure_loaded(v.ptr(), a.ptr()));
    EXPECT_EQ(v->count_served(c.url), 1);
  }
  // A later publication fills the record and tells the elements.
  tool::handle<gool::bitmap> late = cells_bitmap(1, 1, 2, 2);
  late->url = "http://x/dir/missing.png";
  d->set_image(v.ptr(), late.ptr());
  EXPECT_EQ(d->get_image_record("missing.png").get_image(), late.ptr());
  EXPECT_GE(told_b->told, 1);
}

TEST_F(DocumentImages, DrawnSchemesAreMadeHereAndNeverRequested) {
  struct drawn_case {
    const char* url;
    const char* type;  // null: nothing to draw
    const char* source;
  } cases[] = {
      {"stock:arrow-down", "gool.stock_image", nullptr},
      {"stock:no-such-glyph", nullptr, nullptr},
      {"icon:0 0 10 10;M0 0L1 1", "gool.stock_icon", "M0 0L1 1"},
      {"icon:M0 0L1 1", "gool.path_image", "M0 0L1 1"},
      {"path:M0%200L10%2010", "gool.path_image", "M0 0L10 10"},
  };
  for (const drawn_case& c : cases) {
    image_ref ref = d->get_image_record(c.url);
    EXPECT_FALSE(ref.ensure_loaded(v.ptr(), a.ptr())) << c.url;
    gool::image* img = ref.get_image();
    ASSERT_EQ(img != nullptr, c.type != nullptr) << c.url;
    if (!img) continue;
    EXPECT_EQ(std::string(img->get_type_name().start, img->get_type_name().length), c.type) << c.url;
    if (c.source) { EXPECT_EQ(std::string(static_cast<gool::path_image*>(img)->source.c_str()), c.source) << c.url; }
  }
  EXPECT_TRUE(v->served.empty());
}

TEST_F(DocumentImages, PathAndIconRecordsAreKeyedByTheirText) {
  image_ref path = d->get_path_image_record("M0 0 L5 5");
  EXPECT_EQ(path.rec, d->get_path_image_record("M0 0 L5 5").rec);
  ASSERT_TRUE(path.get_image());
  EXPECT_TRUE(path.get_image()->is_vector());
  struct icon_case {
    const char* text;
    bool boxed;
  } icons[] = {{"0 0 24 24;M0 0L24 24", true}, {"M0 0L24 24", false}, {"0 0 24;M0 0", false}};
  for (const icon_case& c : icons) {
    image_ref icon = d->get_icon_image_record(c.text);
    ASSERT_TRUE(icon.get_image()) << c.text;
    EXPECT_EQ(icon.get_image()->get_type_name() == tool::chars("gool.stock_icon"), c.boxed) << c.text;
  }
  // Style values of the path and icon kinds reach the same records.
  image_ref target;
  EXPECT_TRUE(d->image_ref_from_value(target, tool::value::make_string(u"M0 0 L5 5", tool::value::string_path)));
  EXPECT_EQ(target.rec, path.rec);
}

TEST_F(DocumentImages, ARecordLeavesTheTableWhenItsLastHolderReleasesIt) {
  image_ref first = d->get_image_record("a.png");
  image_ref second = d->get_image_record("a.png");
  d->release_image_record(second);
  EXPECT_FALSE(second.rec);
  EXPECT_TRUE(d->image_records.exists(tool::string("http://x/dir/a.png")));
  d->release_image_record(first);
  EXPECT_FALSE(d->image_records.exists(tool::string("http://x/dir/a.png")));
  html::image_rec* old = first.rec.ptr();
  EXPECT_NE(d->get_image_record("a.png").rec.ptr(), old);
}

TEST_F(DocumentImages, CursorsAreFetchedOncePerUrl) {
  v->sources["http://x/dir/hand.png"] = v->sources["http://x/dir/a.png"];
  v->sources["http://x/dir/junk.cur"] = "junk";
  gool::point hot{1, 1};
  EXPECT_TRUE(d->load_cursor("hand.png", &hot));
  EXPECT_FALSE(d->load_cursor("junk.cur", nullptr));
  EXPECT_FALSE(d->load_cursor("gone.cur", nullptr));  // the fetch brings nothing
  EXPECT_EQ(v->kinds, (std::vector<int>{request::cursor_data, request::cursor_data, request::cursor_data}));
  // Stored, the failures included: answered without a request from now on.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(d->load_cursor("hand.png", &hot));
    EXPECT_FALSE(d->load_cursor("junk.cur", nullptr));
    EXPECT_FALSE(d->load_cursor("gone.cur", nullptr));
  }
  EXPECT_EQ(v->served.size(), 3u);
  EXPECT_EQ(d->cursors.size(), 3u);
  // No view: no cursor.
  tool::handle<html::document> alone = new html::document(tool::wchars(u"http://x/f.htm"), html::tag::id_html);
  EXPECT_FALSE(alone->load_cursor("hand.png", &hot));
}

TEST_F(DocumentImages, CursorsOnTheirWayGiveTheDefaultUntilTheyArrive) {
  v->later.insert("http://x/dir/late.png");
  v->later.insert("http://x/dir/lost.cur");
  gool::point hot{1, 1};
  EXPECT_FALSE(d->load_cursor("late.png", &hot));
  EXPECT_FALSE(d->load_cursor("late.png", &hot));
  EXPECT_FALSE(d->load_cursor("lost.cur", nullptr));
  ASSERT_EQ(v->pending.size(), 2u);
  // The image arrives through the document, with the hot spot asked for.
  tool::handle<request> arrived = v->pending[0];
  const std::string& png = v->sources["http://x/dir/a.png"];
  arrived->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
  arrived->done = 1;
  d->on_request_complete(v.ptr(), arrived.ptr());
  tool::handle<gool::cursor> c = d->load_cursor("late.png", &hot);
  ASSERT_TRUE(c);
  EXPECT_EQ(std::string(c->url.c_str()), "http://x/dir/late.png");
  // The lost one fails and stays failed.
  v->pending[1]->done = 1;
  d->on_request_complete(v.ptr(), v->pending[1].ptr());
  EXPECT_FALSE(d->load_cursor("lost.cur", nullptr));
  EXPECT_EQ(v->count_served("http://x/dir/late.png"), 1);
  EXPECT_EQ(v->count_served("http://x/dir/lost.cur"), 1);
  EXPECT_EQ(d->cursor_hot_spots.size(), 0u);
}

TEST_F(DocumentImages, AnArrivalReachesTheBottomOfAVeryDeepChain) {
  html::element* leaf = element_fixture::chain_below(a.ptr(), 100000);
  tool::handle<image_counter> deep = new image_counter();
  leaf->attach_behavior(v.ptr(), deep.ptr());
  d->on_image_data(v.ptr(), image_request("http://x/dir/a.png").ptr());
  EXPECT_EQ(deep->told, 1);
  EXPECT_EQ(told_b->told, 1);
}

TEST_F(DocumentImages, CopiesShareRecordsAndMapsButNotCursors) {
  image_ref ref = d->get_image_record("a.png");
  int32_t columns = 1, rows = 1;
  ASSERT_TRUE(d->define_image_map(u"m", {}, columns, rows, {}));
  gool::point hot{0, 0};
  v->sources["http://x/dir/hand.png"] = v->sources["http://x/dir/a.png"];
  ASSERT_TRUE(d->load_cursor("hand.png", &hot));
  tool::handle<html::document> copy(static_cast<html::document*>(d->clone_node().ptr()));
  EXPECT_EQ(copy->image_records.size(), d->image_records.size());
  EXPECT_EQ(copy->get_image_record("a.png").rec, ref.rec);
  EXPECT_EQ(copy->find_image_map(u"m"), d->find_image_map(u"m"));
  EXPECT_EQ(copy->cursors.size(), 0u);
  d->dispose_node(v.ptr());
  EXPECT_EQ(d->image_records.size(), 0u);
  EXPECT_EQ(d->image_maps.size(), 0u);
  EXPECT_EQ(d->cursors.size(), 0u);
  EXPECT_EQ(copy->get_image_record("a.png").rec, ref.rec);
}

// Counts the drops of its cached renderings.
class document_images_dropping_image : public gool::bitmap {
public:
  document_images_dropping_image() : gool::bitmap(gool::size{1, 1}, true, true) {}
  void drop_caches() override { ++drops; }
  int drops = 0;
};

TEST_F(DocumentImages, ADeepRestyleDropsTheImagesCachedRenderings) {
  tool::handle<document_images_dropping_image> img = new document_images_dropping_image();
  d->get_image_record("a.png").rec->image = img;
  d->get_image_record("b.png");
  d->drop_render_caches(v.ptr());
  EXPECT_EQ(img->drops, 1);
  d->invalidate_style(v.ptr(), false);
  EXPECT_EQ(img->drops, 1);
  d->invalidate_style(v.ptr(), true);
  EXPECT_EQ(img->drops, 2);
}

}  // namespace
