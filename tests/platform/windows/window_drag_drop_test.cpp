// OLE drag and drop of engine windows: drops from other programs injected through the testing
// API (files, text, links with their descriptor, JSON, HTML through the sanitizing reader,
// unreadable data, Ctrl for copy, a drop beside the target), the data object of a drag out
// (formats per item, files only from local documents, the image as PNG), the window's own drag
// dropped on itself and cancelled with Escape, and the composed drag cursors.
#include <cstring>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"
#include "html/view/clipboard_html_format.h"
#include "html/view/event_exchange.h"
#include "offered_blocks.h"
#include "platform/windows/drag_data_object.h"
#include "tool/value/json.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

namespace clip = html::clipboard;

// With no body margin and two blocks 40 pixels high, target covers y 0 to 40 and beside y 40 to 80
// of the client area. The tests rely on this: y 20 hits the target and y 60 its sibling.
const char* drop_page_markup =
    "<html><head><style>body { margin: 0 } div { display: block; height: 40px }</style></head><body>"
    "<div id=target></div><div id=beside>drag me</div></body></html>";

// Takes the drags that reach its element while they bubble and keeps what the drop carried.
class drop_keeper : public html::ctl {
public:
  drop_keeper() { subscriptions = 0x1000; }
  // Sinking events pass by, so each event is logged once, while it bubbles. Returning true for the
  // rest is what accepts the drag; an element without this behavior leaves it refused.
  bool on_exchange(html::view*, html::element*, html::event& e) override {
    if (e.is_sinking()) return false;
    auto& r = static_cast<html::event_exchange&>(e);
    // Type numbers are appended in decimal without a separator, which stays readable because the
    // ones the tests expect have one digit.
    codes += std::to_string(e.get_type());
    if (e.get_type() == html::event_exchange::drop) {
      operation = r.operation;
      dropped = r.exchanged;
      // The handle is stored before this exit, so a test that turns the detail off can still
      // inspect the dropped items.
      if (!keep_detail) return true;
      std::string text;
      tool::ustring json = tool::xjson::emit(r.get_detail());
      // Line breaks and tabs of the emitted JSON are left out so that it compares with one-line
      // literals. A code unit outside ASCII becomes a question mark.
      for (char16_t c : json.to_slice())
        if (c != u'\r' && c != u'\n' && c != u'\t') text += char(c < 0x80 ? c : '?');
      detail = text;
    }
    return true;
  }
  std::string codes, detail;
  bool keep_detail = true;
  int32_t operation = 0;
  // Holding the handle keeps the data alive after the drop event has ended. Only another accepted
  // drop replaces it; a refused one leaves the earlier data here.
  clip::data_handle dropped;
};

class WindowDragDrop : public WindowFixture {
protected:
  // Each test calls this first, since the fixture's SetUp makes no window. The markup must be
  // parsed before the keeper is attached, because the target is looked up in the finished
  // document. Only the target gets the keeper: beside is its sibling, so events there never bubble
  // through it.
  void open() {
    winapi_testing::reset_input();
    w = make_frame(200, 100);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    doc = show_markup(*w, drop_page_markup, u"file:///drop.htm");
    keeper = new drop_keeper();
    doc->find_by_id(tool::wchars(u"target"))->attach_behavior(w.ptr(), keeper.ptr());
    pump();
  }
  // The document is unloaded while its window still exists, and the handles go before the base
  // class destroys leftover windows and pumps. The check on w covers a test that stopped before
  // the window was made.
  void TearDown() override {
    if (w) w->unload_document(true);
    w.reset();
    doc.reset();
    keeper.reset();
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  POINT screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(w->get_hwnd(), &p);
    return p;
  }
  // Another program drags the formats onto the target (or beside it) and drops them there.
  std::vector<DWORD> drop(const std::vector<winapi_testing::offered_format>& formats, bool on_target = true, DWORD keys = 0) {
    // The two points of the drag are one pixel apart and lie in the same block, so there is a move
    // between entering and dropping without a change of element. The source allows copy and move;
    // the last effect returned is the outcome of the drop.
    POINT at = screen(20, on_target ? 20 : 60);
    return winapi_testing::drag_from_outside(formats, {at, {at.x + 1, at.y}}, DROPEFFECT_COPY | DROPEFFECT_MOVE, keys, true);
  }
  tool::handle<d2d::frame_window> w;
  tool::handle<html::document> doc;
  tool::handle<drop_keeper> keeper;
};

TEST_F(WindowDragDrop, DropsOfEachKindReachTheTargetWithTheirData) {
  open();
  UINT html = clip::html_format(), link = clip::url_format(), descriptor = clip::file_descriptor_format(),
       json = clip::json_format();
  std::vector<uint8_t> page_descriptor(clip::file_group_descriptor_size);
  // A file group descriptor starts with its 32-bit item count, so a 1 in the low byte means one
  // file. The other bytes are zero, which also ends the name copied in below.
  page_descriptor[0] = 1;
  std::u16string name = u"Example.url";
  std::memcpy(page_descriptor.data() + clip::descriptor_name_offset, name.c_str(), name.size() * 2);
  tool::array<uint8_t> cf_html;
  // The handler and the script both contain the word evil, so one search at the end shows whether
  // either got through.
  std::string markup = "<b onclick=\"evil()\">bold</b><script>evil()</script>";
  clip::make_cf_html(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://x/", cf_html);
  struct drop_case {
    const char* name;
    std::vector<winapi_testing::offered_format> formats;
    const char* detail;
  };
  // The file list needs its explicit length, as a plain literal would stop at the first null: 12 +
  // 1 for the first path, 10 + 1 for the second and 1 to end the list make 25. The link's caption
  // is the descriptor's name without its extension. The HTML case has no detail to compare and
  // must stay last, because the checks after the loop read what the last drop left.
  const drop_case cases[] = {
      {"two files as file URLs", {{CF_HDROP, file_list(std::u16string(u"/tmp/a b.txt\0/tmp/c.txt\0\0", 25))}},
       R"({"dataType":"file","data":["file:///tmp/a%20b.txt","file:///tmp/c.txt"]})"},
      {"the Unicode text wins over the ANSI text", {{CF_TEXT, bytes_of("ansi")}, {CF_UNICODETEXT, wide_bytes(u"wide")}},
       R"({"dataType":"text","data":"wide"})"},
      {"a link named by its descriptor", {{link, wide_bytes(u"http://example.com/")}, {descriptor, page_descriptor}},
       R"({"dataType":"link","data":{"caption":"Example","url":"http://example.com/"}})"},
      {"JSON", {{json, bytes_of("[1,2]", false)}}, R"({"dataType":"json","data":[1,2]})"},
      {"HTML without its code", {{html, std::vector<uint8_t>(cf_html.begin(), cf_html.end())}}, nullptr},
  };
  for (const drop_case& c : cases) {
    // The codes add up over drops, so they are cleared for each case.
    keeper->codes.clear();
    keeper->detail.clear();
    std::vector<DWORD> effects = drop(c.formats);
    EXPECT_EQ(effects.back(), DWORD(DROPEFFECT_MOVE)) << c.name;
    // Read it digit by digit: 7 is the question who accepts, and it comes before each of 0 for
    // enter, 2 for over and 3 for drop.
    EXPECT_EQ(keeper->codes, "707273") << c.name << ": each step asks who accepts, then enter, over, drop";
    if (c.detail) {
      EXPECT_EQ(keeper->detail, c.detail) << c.name;
    }
  }
  ASSERT_TRUE(keeper->dropped);
  auto* item = keeper->dropped->find_item<clip::html_item>(clip::kind_html);
  ASSERT_NE(item, nullptr);
  std::string kept(item->html.c_str());
  EXPECT_NE(kept.find("<b>bold</b>"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("evil"), std::string::npos) << kept;
}

TEST_F(WindowDragDrop, CtrlCopiesUnreadableDataAndDropsBesideAreRefused) {
  open();
  // The same kind of drop without a key gives a move; Ctrl makes it a copy, both in the effect the
  // source gets back and in the operation the keeper sees.
  std::vector<DWORD> effects = drop({{CF_UNICODETEXT, wide_bytes(u"t")}}, true, MK_CONTROL);
  EXPECT_EQ(effects.back(), DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(keeper->operation, DROPEFFECT_COPY);
  keeper->codes.clear();
  effects = drop({{0xBEEF, bytes_of("unknown")}});
  EXPECT_EQ(effects, (std::vector<DWORD>{0, 0, 0})) << "nothing readable: refused";
  EXPECT_EQ(keeper->codes, "") << "the view is not told";
  // Both formats are of known kinds but hold nothing usable, so the drop is refused although the
  // formats themselves are recognised.
  effects = drop({{CF_HDROP, {1, 2, 3}}, {clip::url_format(), {}}});
  EXPECT_EQ(effects.back(), 0u) << "a list block shorter than its header, an empty link";
  // The text is readable this time, so only the position at y 60 can be the cause of the refusal.
  effects = drop({{CF_UNICODETEXT, wide_bytes(u"t")}}, false);
  EXPECT_EQ(effects.back(), 0u) << "beside the accepting element";
}

TEST_F(WindowDragDrop, HugeDropsArriveWhole) {
  open();
  keeper->keep_detail = false;
  // The length 16 takes in the literal's null after 15 characters, so each copy appended is
  // already a terminated path. Index 10 is the letter after the hyphen. The names repeat after 26,
  // so the full count below also shows that equal paths are not merged.
  std::u16string name(u"/tmp/file-a.txt", 16), names;
  names.reserve(name.size() * 100000 + 1);
  for (int i = 0; i < 100000; ++i) {
    name[10] = char16_t(u'a' + i % 26);
    names += name;
  }
  // A second null ends the list; it is the extra 1 in the reserve.
  names.push_back(0);
  std::vector<DWORD> effects = drop({{CF_HDROP, file_list(names)}});
  EXPECT_EQ(effects.back(), DWORD(DROPEFFECT_MOVE));
  ASSERT_TRUE(keeper->dropped);
  auto* files = keeper->dropped->find_item<clip::file_item>(clip::kind_file);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->paths.length(), 100000u);
  // 16 MiB of text (a quarter of a gigabyte takes the same path, at 2 GB of memory here).
  std::u16string text(size_t(8) << 20, u'x');
  // This drop replaces the handle in the keeper, so the files pointer from the first drop must not
  // be used from here on.
  effects = drop({{CF_UNICODETEXT, wide_bytes(text)}});
  EXPECT_EQ(effects.back(), DWORD(DROPEFFECT_MOVE));
  auto* dropped = keeper->dropped->find_item<clip::text_item>(clip::kind_text);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->text.length(), text.size());
}

// One item of each kind, in the order in which the format list of the data object is expected.
tool::handle<clip::data> drag_set() {
  tool::handle<clip::data> d(new clip::data());
  d->add_item(new clip::text_item(u"caf\u00e9"));
  d->add_item(new clip::link_item(u"Home", u"http://h/"));
  tool::array<tool::ustring> paths;
  paths.push(u"file:///tmp/a%20b.txt");
  d->add_item(new clip::file_item(std::move(paths)));
  tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{3, 2}, false, true));
  d->add_item(new clip::image_item(b));
  return d;
}

// Asks for the whole content (index -1) as global memory. An empty result means that the object
// refused the format. The bytes are copied out before the medium is released, as that may free the
// memory.
std::vector<uint8_t> get(IDataObject* object, UINT format) {
  FORMATETC f{CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m{};
  std::vector<uint8_t> out;
  if (object->GetData(&f, &m) != S_OK) return out;
  auto* p = static_cast<uint8_t*>(GlobalLock(m.hGlobal));
  out.assign(p, p + GlobalSize(m.hGlobal));
  GlobalUnlock(m.hGlobal);
  ReleaseStgMedium(&m);
  return out;
}

TEST(DragDataObject, OffersEachItemsFormats) {
  tool::handle<clip::data> d = drag_set();
  // The object is reference counted and starts with the test's own reference, which the Release
  // calls give up; it is not deleted directly.
  auto* object = new html::drag_data_object(d.ptr());
  std::vector<UINT> offered;
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  FORMATETC f;
  while (e->Next(1, &f, nullptr) == S_OK) offered.push_back(f.cfFormat);
  e->Release();
  // Text gives two formats, the link its URL and a descriptor, the file the drop list, and the
  // image a descriptor and its contents. The descriptor format is therefore listed twice, and a
  // request for it can return only one of them.
  EXPECT_EQ(offered, (std::vector<UINT>{CF_TEXT, CF_UNICODETEXT, clip::url_format(), clip::file_descriptor_format(), CF_HDROP,
                                        clip::file_descriptor_format(), clip::file_contents_format()}));
  EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(get(object, CF_TEXT).data())), "caf\xC3\xA9") << "ANSI is UTF-8";
  std::vector<uint8_t> descriptor = get(object, clip::file_descriptor_format());
  ASSERT_EQ(descriptor.size(), clip::file_group_descriptor_size);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(descriptor.data() + clip::descriptor_name_offset)), u"image.png")
      << "the image's name wins over the link's";
  std::vector<uint8_t> png = get(object, clip::file_contents_format());
  // A PNG signature has eight bytes, with the letters PNG from the second on.
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P') << "the contents are the PNG";
  std::vector<uint8_t> drop = get(object, CF_HDROP);
  ASSERT_GT(drop.size(), sizeof(DROPFILES));
  // The file URL comes out as a path: the scheme is gone, %20 is a space again and the slashes are
  // turned round.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(drop.data() + sizeof(DROPFILES))), u"\\tmp\\a b.txt");
  FORMATETC wrong{CF_TEXT, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL};
  EXPECT_EQ(object->QueryGetData(&wrong), S_FALSE) << "another lindex";
  STGMEDIUM m{};
  EXPECT_EQ(object->GetData(&wrong, &m), DV_E_FORMATETC);
  FORMATETC canonical;
  FORMATETC request{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(object->GetCanonicalFormatEtc(&request, &canonical), DATA_S_SAMEFORMATETC);
  EXPECT_EQ(object->DAdvise(&request, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  void* face = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IDropTarget, &face), E_NOINTERFACE);
  object->Release();
  // A link without a caption has no file descriptor; a remote page's set gives no files.
  tool::handle<clip::data> bare(new clip::data());
  bare->add_item(new clip::link_item(u"", u"http://h/"));
  bare->add_item(drag_set()->find(clip::kind_file));
  bare->origin.parse("https://example.com/page");
  object = new html::drag_data_object(bare.ptr());
  // The one format left is the link's URL: the empty caption drops the descriptor, and the https
  // origin drops the file list.
  EXPECT_EQ(object->offered().length(), 1u);
  EXPECT_TRUE(get(object, CF_HDROP).empty());
  object->Release();
}

TEST_F(WindowDragDrop, TheWindowsOwnDragDropsOnItselfOrIsCancelled) {
  open();
  html::element* beside = doc->find_by_id(tool::wchars(u"beside"));
  tool::handle<clip::data> d(new clip::data());
  d->add_item(new clip::text_item(u"moved"));
  // Pressed on the element beside, moved onto the target and released there.
  winapi_testing::mouse_button(VK_LBUTTON, true, screen(20, 60));
  // Only the press is dispatched here. The move and the release stay in the queue for the loop
  // inside drag_element; pumping them now would leave it no input to end the drag.
  pump();
  winapi_testing::mouse_move(screen(20, 20));
  winapi_testing::mouse_button(VK_LBUTTON, false, screen(20, 20));
  int32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  w->mouse_down_pos = {20, 60};
  ASSERT_TRUE(w->drag_element(beside, d.ptr(), effect));
  EXPECT_EQ(keeper->codes.substr(keeper->codes.size() - 2), "73") << "the drop, after its query: " << keeper->codes;
  ASSERT_TRUE(keeper->dropped);
  EXPECT_EQ(keeper->detail, R"({"dataType":"text","data":"moved"})");
  EXPECT_EQ(w->outgoing_drag, 0);
  // Escape during the drag: the view hears the cancel.
  keeper->codes.clear();
  winapi_testing::mouse_button(VK_LBUTTON, true, screen(20, 60));
  pump();
  winapi_testing::mouse_move(screen(20, 20));
  // The button is still down when Escape arrives, so the drag ends by the cancel and not by a
  // release over the target.
  winapi_testing::key(VK_ESCAPE, true);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  ASSERT_TRUE(w->drag_element(beside, d.ptr(), effect));
  // The call returns true for a cancelled drag as well; the outcome is in effect, which goes in as
  // the allowed operations and comes back as the one done.
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(keeper->codes.find('3'), std::string::npos) << "no drop: " << keeper->codes;
  // Key and button are let go and dispatched so that no pressed state remains.
  winapi_testing::key(VK_ESCAPE, false);
  winapi_testing::mouse_button(VK_LBUTTON, false, screen(20, 20));
  pump();
}

TEST_F(WindowDragDrop, DragCursorsPutTheArrowAtTheHotSpot) {
  open();
  tool::handle<gool::bitmap> picture(new gool::bitmap(gool::size{40, 30}, false, true));
  picture->fill(0xFFFF0000u);
  gool::point hot_spot{10, 5};
  tool::handle<gool::bitmap> move, copy, no_drop;
  ASSERT_TRUE(w->make_drag_cursors(*picture, hot_spot, move, copy, no_drop));
  ASSERT_TRUE(move && copy && no_drop);
  EXPECT_EQ(hot_spot.x, 10) << "the picture starts left of the arrow's point";
  EXPECT_EQ(hot_spot.y, 5);
  EXPECT_GE(move->width(), 40);
  // This is the last pixel of the top row, at the far right, where the red picture shows without
  // the arrow over it.
  gool::argb faded = move->pixels()[size_t(move->width() - 1)];
  EXPECT_EQ(faded >> 24, 96u) << "the picture at 96/255";
  // The signs differ from the plain arrow.
  EXPECT_NE(std::memcmp(move->pixels().start, copy->pixels().start, move->pixels().length * 4), 0);
  // Both comparisons take the length from their first bitmap, so they rely on the three cursors
  // having the same size.
  EXPECT_NE(std::memcmp(copy->pixels().start, no_drop->pixels().start, copy->pixels().length * 4), 0);
}

}  // namespace
}  // namespace mswin::testing
