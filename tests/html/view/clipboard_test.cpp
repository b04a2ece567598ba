// The clipboard of the view: "HTML Format" written with its offsets and markers and read back
// from other programs' text (offsets out of range or order, no header, a lone marker), the
// sanitizing reader, the data set and its text forms, and the system clipboard read and written
// through the engine's functions (text formats, links with file descriptors, file lists, DIBs,
// remote documents' file lists, bad blocks, a copied selection).
#include "html/view/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/layout/range_markup.h"
#include "html/layout/selection_ctx.h"
#include "html/markup/ostream.h"
#include "html/markup/sanitized_fragment.h"
#include "html/view/clipboard_blocks.h"
#include "html/view/clipboard_html_format.h"
#include "html/layout/layout_fixture.h"
#include "platform/windows/offered_blocks.h"

namespace {

using namespace html::clipboard;

// Exercises clipboard data from the byte format up to the system clipboard. The first tests work
// on plain strings: HTML text is wrapped with offsets and markers, read back, and markup is
// sanitized. The middle one checks how a data set holds its items. The fixture's tests then place
// raw blocks on the system clipboard, or write a whole set, and read them through the engine's
// getters. That clipboard is shared state, so it is emptied around the tests, and between cases
// where a leftover format would change the result.
std::string clip_text_of(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }
tool::bytes clip_bytes_of(const std::string& s) { return tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// Returns an empty string when make_cf_html writes nothing, as it does for a lone start marker.
std::string cf_html(const std::string& html, const char* url) {
  tool::array<uint8_t> out;
  make_cf_html(clip_bytes_of(html), tool::chars(url), out);
  return clip_text_of(out.to_slice());
}

// Reads the eight digits after the first occurrence of key, or gives -1 when key is absent. The
// key must include its colon, since the digits are taken from directly behind it.
int64_t format_field(const std::string& text, const char* key) {
  size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + std::strlen(key), 8));
}

TEST(HtmlFormat, WritingFillsTheOffsetsOfTheFragment) {
  std::string t = cf_html("<b>x</b>", "u");
  // The 97 bytes are 13 for the version line, then 20, 18, 24 and 22 for the four offset lines
  // with eight digits each. The one-letter URL adds 13, giving 110.
  EXPECT_EQ(format_field(t, "StartHTML:"), 110) << "97 bytes of header, 10 + 1 + 2 of the source line";
  EXPECT_EQ(t.substr(110), "<html><!--StartFragment--><b>x</b><!--EndFragment--></html>");
  EXPECT_EQ(format_field(t, "EndHTML:"), int64_t(t.size()));
  // Both fragment offsets point at the first byte of their marker. Here the start marker is at
  // 116, behind the six bytes of the html tag, and the end marker at 116 + 20 + 8 = 144.
  EXPECT_EQ(t.substr(size_t(format_field(t, "StartFragment:")), 20), "<!--StartFragment-->");
  EXPECT_EQ(t.substr(size_t(format_field(t, "EndFragment:")), 18), "<!--EndFragment-->");
  // Offsets count bytes: a two-byte character moves the end by two.
  std::string wide = cf_html("\xC3\xA9", "u");
  // Both texts have the same header and markers, so their ends differ just by the fragments: 2
  // bytes against the 8 of the bold markup.
  EXPECT_EQ(format_field(wide, "EndHTML:") - format_field(t, "EndHTML:"), 2 - 8);
  EXPECT_EQ(cf_html("<!--StartFragment--><b>x</b>", "u"), "") << "a lone start marker gives no text";
  // Control characters in the source URL would add header lines.
  std::string url = cf_html("x", "http://a/\r\nStartHTML:00000001");
  // With the line break removed, the injected StartHTML text stays on the source line and cannot
  // act as an offset line.
  EXPECT_EQ(format_field(url, "StartHTML:"), int64_t(url.find("<html>")));
  EXPECT_NE(url.find("SourceUrl:http://a/StartHTML:00000001\r\n"), std::string::npos);
  // A copied "EndFragment" comment inside the fragment does not end it: the last marker does.
  std::string inner = cf_html("<!--StartFragment-->a<!--EndFragment-->b<!--EndFragment-->", "u");
  EXPECT_EQ(inner.substr(size_t(format_field(inner, "EndFragment:"))), "<!--EndFragment--></html>");
}

TEST(HtmlFormat, ReadingTrustsOffsetsOnlyInOrderWithinTheText) {
  std::string good = cf_html("<b>x</b>", "http://example.com/p");
  std::string body = "<html><body><!--StartFragment--><i>y</i><!--EndFragment--></body></html>";
  struct read_case {
    const char* name;
    std::string text;
    std::string fragment;
  };
  // Two things disqualify these offsets: the end of 9999 lies past the text, and the fragment
  // would start at 10 but end at 5.
  std::string header = "Version:1.0\r\nStartHTML:00000000\r\nEndHTML:00009999\r\nStartFragment:00000010\r\nEndFragment:00000005\r\n";
  // Valid offsets keep the start marker in the result because StartFragment points at it. The
  // fallback to a marker pair returns just what lies between them. With no complete pair, the text
  // from the first tag onwards is taken, including a lone marker, and a header without any markup
  // gives an empty fragment.
  const read_case cases[] = {
      {"the offsets of our own writer", good, "<!--StartFragment--><b>x</b>"},
      {"offsets past the end: the markers", header + body, "<i>y</i>"},
      {"offsets out of order: the markers", "StartHTML:0\r\nEndHTML:70\r\nStartFragment:50\r\nEndFragment:40\r\n" + body,
       "<i>y</i>"},
      {"no header", body, "<i>y</i>"},
      {"no markers: the markup from its first tag", "Version:1.0\r\nSourceUrl:u\r\n<p>z</p>", "<p>z</p>"},
      {"a lone start marker", "<b><!--StartFragment-->q", "<b><!--StartFragment-->q"},
      {"unterminated header", "StartHTML:12", ""},
  };
  for (const read_case& c : cases) {
    cf_html_header h = read_cf_html_header(clip_bytes_of(c.text));
    EXPECT_EQ(clip_text_of(cf_html_fragment(clip_bytes_of(c.text), h)), c.fragment) << c.name;
  }
  cf_html_header h = read_cf_html_header(clip_bytes_of(good));
  EXPECT_EQ(std::string(h.source_url.c_str()), "http://example.com/p");
  EXPECT_EQ(h.end_html, int64_t(good.size()));
}

std::string sanitized(const std::string& markup) {
  tool::array<uint8_t> out;
  html::sanitize_fragment(clip_bytes_of(markup), tool::chars("http://example.com/"), out);
  return clip_text_of(out.to_slice());
}

// Dangerous parts are cut out at the smallest level that removes them: a single style declaration,
// an attribute, or an element with its content. The rest is written out again in normal form, so
// the expected text has quoted attribute values and closed elements even where the input had
// neither.
TEST(SanitizedFragment, CodeAndWhatLoadsItIsRemoved) {
  struct sanitize_case {
    const char* name;
    const char* markup;
    const char* expected;
  };
  // The encoded line feed inside the first script URL is decoded before the scheme is examined, so
  // splitting the word does not hide it. The link and the image themselves survive without their
  // URLs. A style attribute disappears once none of its declarations remain.
  const sanitize_case cases[] = {
      {"plain markup stays", "<p class=a>x <b>y</b></p>", "<p class=\"a\">x <b>y</b></p>"},
      {"scripts and their text", "<p>a<script>evil()</script>b</p>", "<p>ab</p>"},
      {"event attributes", "<p onclick=\"evil()\" ONMOUSEOVER=x title=t>a</p>", "<p title=\"t\">a</p>"},
      {"script URLs, also behind white space and case", "<a href=\" Java&#10;Script:evil()\">a</a><img src=\"vbscript:x\">",
       "<a>a</a><img/>"},
      {"style declarations that attach behaviors", "<p style=\"color:red; behavior: url(x.htc); prototype: A url(a.js)\">a</p>",
       "<p style=\"color:red\">a</p>"},
      {"a style of only such declarations goes", "<p style=\"aspect: f url(a.js)\">a</p>", "<p>a</p>"},
      {"script URLs inside styles", "<p style=\"background:url('javascript:x')\">a</p>", "<p>a</p>"},
      {"script classes named by attribute", "<div prototype=\"Evil url(evil.js)\">a</div>", "<div>a</div>"},
      {"frames, objects, includes, style sheets and comments",
       "<iframe src=x></iframe><object></object><style>p{behavior:x}</style><!--c-->t<include src=a.htm></include>", "t"},
      {"the body of a whole document", "<html><head><title>t</title><script>x</script></head><body><p>b</p></body></html>",
       "<p>b</p>"},
      {"unterminated markup", "<p>a<b>c", "<p>a<b>c</b></p>"},
  };
  for (const sanitize_case& c : cases) EXPECT_EQ(sanitized(c.markup), c.expected) << c.name;
}

TEST(ClipboardData, ItemsOfAKindReplaceEachOtherAndGiveTheirTextForms) {
  tool::handle<data> d(new data());
  d->add_item(new text_item(u"one"));
  d->add_item(new link_item(u"Home", u"http://h/"));
  d->add_item(new text_item(u"two"));
  // The second text replaces the first in its place, so the set has two items and text is still at
  // index 0, before the link.
  ASSERT_EQ(d->items.length(), 2u);
  EXPECT_EQ(d->items[0]->kind, uint32_t(kind_text));
  EXPECT_EQ(clip_text_of(d->find(kind_text)->text_form()), "two");
  // A link's text form is the URL, a zero and the caption: 9 + 1 + 4 = 14 bytes. The explicit
  // length is needed because a string built from the literal alone would stop at the zero.
  EXPECT_EQ(clip_text_of(d->find(kind_link)->text_form()), std::string("http://h/\0Home", 14));
  tool::array<tool::ustring> paths;
  paths.push(u"/a");
  paths.push(u"/b");
  file_item files(std::move(paths));
  EXPECT_EQ(clip_text_of(files.text_form()), std::string("/a\0/b", 5));
  EXPECT_EQ(d->find(kind_image), nullptr);
  // The set's origin decides whether its files may be handed out: a file URL permits it, an https
  // one does not.
  d->origin.parse("https://example.com/");
  EXPECT_FALSE(d->may_give_files());
  d->origin.parse("file:///home/u/app.htm");
  EXPECT_TRUE(d->may_give_files());
}

// Empty before and after each test.
class SystemClipboard : public ::testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  // Returns void because the ASSERT macros leave a function with a plain return. A failed open
  // therefore ends clear itself, not the code that called it.
  static void clear() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  // Does not empty the clipboard first, so successive calls offer several formats side by side.
  // After a successful SetClipboardData the system owns the block, which is why it is not freed
  // here.
  static void put(UINT format, const void* bytes, size_t size) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(format, bytes_block(tool::bytes(static_cast<const uint8_t*>(bytes), size)));
    CloseClipboard();
  }
  static std::vector<uint8_t> read(UINT format) {
    std::vector<uint8_t> out;
    if (!OpenClipboard(nullptr)) return out;
    // The handle still belongs to the clipboard, so the bytes are copied out before it closes and
    // the block is unlocked but not freed. GlobalSize may exceed the size first asked for, so
    // callers must tolerate extra bytes at the end.
    if (HANDLE h = GetClipboardData(format)) {
      auto* p = static_cast<uint8_t*>(GlobalLock(h));
      out.assign(p, p + GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
};

TEST_F(SystemClipboard, TextFormatsGiveOneTextItemWithControlsShown) {
  const char16_t wide[] = u"a\u00e9\tb\r\nc\u0007";
  put(CF_UNICODETEXT, wide, sizeof wide);
  // With both formats present, the Unicode text wins and "other" must not appear. Tab and line
  // break are kept, while the bell character becomes a question mark.
  put(CF_TEXT, "other", 6);
  data_handle d = get_data();
  ASSERT_EQ(d->items.length(), 1u);
  EXPECT_EQ(dom_test::utf8(d->find_item<text_item>(kind_text)->text.to_slice()), "a\xC3\xA9\tb\r\nc?");
  clear();
  put(CF_TEXT, "caf\xC3\xA9\x07", 7);
  tool::ustring text;
  ASSERT_TRUE(get_text(text));
  EXPECT_EQ(dom_test::utf8(text.to_slice()), "caf\xC3\xA9?") << "the ANSI code page is UTF-8";
  clear();
  EXPECT_FALSE(get_text(text));
  // Text without its zero ends with its block.
  put(CF_UNICODETEXT, u"abc", 6);
  ASSERT_TRUE(get_text(text));
  EXPECT_EQ(dom_test::utf8(text.to_slice()), "abc");
}

TEST_F(SystemClipboard, LinksTakeTheirCaptionFromTheFileDescriptor) {
  const char16_t url[] = u"http://example.com/page";
  put(url_format(), url, sizeof url);
  // The caption is the descriptor's file name without its .url extension. The helper already
  // returns a finished global block, so it goes to SetClipboardData directly and not through put,
  // which would make a block from raw bytes.
  HGLOBAL descriptor = file_descriptor_block(u"Page.url");
  ASSERT_TRUE(OpenClipboard(nullptr));
  SetClipboardData(file_descriptor_format(), descriptor);
  CloseClipboard();
  tool::ustring link, caption;
  ASSERT_TRUE(get_link(link, caption));
  EXPECT_EQ(dom_test::utf8(caption.to_slice()), "Page");
  EXPECT_EQ(dom_test::utf8(link.to_slice()), "http://example.com/page");
  data_handle d = get_data();
  ASSERT_NE(d->find(kind_link), nullptr);
  clear();
  // A URL that fills its block without a zero, and a descriptor block too short for its name.
  put(url_format(), u"http://x/", 18);
  // The four bytes hold a count of one with no descriptor behind it. The link must still be found,
  // just without a caption of its own.
  put(file_descriptor_format(), "\x01\0\0\0", 4);
  ASSERT_TRUE(get_link(link, caption));
  EXPECT_EQ(dom_test::utf8(link.to_slice()), "http://x/");
  EXPECT_EQ(caption, link) << "an empty caption becomes the URL";
}

TEST_F(SystemClipboard, WrittenSetsReadBack) {
  tool::handle<data> d(new data());
  d->add_item(new text_item(u"t\u00e9xt"));
  tool::array<uint8_t> html;
  // An html_item carries the complete format text with header and offsets, so the markup is
  // wrapped before it is stored.
  make_cf_html(clip_bytes_of("<b>bold</b>"), tool::chars("http://a/"), html);
  d->add_item(new html_item(tool::string(reinterpret_cast<const char*>(html.data()), html.length()), "http://a/"));
  tool::array<tool::ustring> paths;
  paths.push(u"file://C:/a/b.txt");
  paths.push(u"C:/tmp/a%20b.txt");
  paths.push(u"file:///home/u/a%20b.txt");
  d->add_item(new file_item(std::move(paths)));
  tool::handle<gool::bitmap> picture(new gool::bitmap(gool::size{2, 1}, true, true));
  picture->pixels_for_write()[0] = 0xFFFF0000u;
  // Premultiplied blue 0x80 at alpha 0x80 is full blue 0xFF in straight colour. Reading multiplies
  // it by the alpha again and must arrive back at 0x80.
  picture->pixels_for_write()[1] = 0x80000080u;  // half-transparent blue, premultiplied
  d->add_item(new image_item(picture));
  ASSERT_TRUE(write_data(*d));
  data_handle back = get_data();
  ASSERT_NE(back->find(kind_text), nullptr);
  EXPECT_EQ(dom_test::utf8(back->find_item<text_item>(kind_text)->text.to_slice()), "t\xC3\xA9xt");
  ASSERT_NE(back->find(kind_html), nullptr);
  cf_html_header h = read_cf_html_header(clip_bytes_of(back->find_item<html_item>(kind_html)->html.c_str()));
  std::string again(back->find_item<html_item>(kind_html)->html.c_str());
  EXPECT_EQ(clip_text_of(cf_html_fragment(clip_bytes_of(again), h)), "<!--StartFragment--><b>bold</b>");
  ASSERT_NE(back->find(kind_file), nullptr);
  const auto& files = back->find_item<file_item>(kind_file)->paths;
  ASSERT_EQ(files.length(), 3u);
  // The drive is the root of the file system here.
  EXPECT_EQ(dom_test::utf8(files[0].to_slice()), "\\a\\b.txt") << "file URLs become paths";
  EXPECT_EQ(dom_test::utf8(files[1].to_slice()), "C:\\tmp\\a%20b.txt") << "a plain path is not decoded";
  EXPECT_EQ(dom_test::utf8(files[2].to_slice()), "\\home\\u\\a b.txt") << "escapes of file URLs are decoded";
  ASSERT_NE(back->find(kind_image), nullptr);
  tool::slice<gool::argb> px = back->find_item<image_item>(kind_image)->bitmap->pixels();
  ASSERT_EQ(px.length, 2u);
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[1], 0x80000080u) << "straight colour on the clipboard, premultiplied again";
  // A remote document's set gives no files.
  d->origin.parse("https://example.com/");
  ASSERT_TRUE(write_data(*d));
  EXPECT_EQ(get_data()->find(kind_file), nullptr);
}

// A 2 x 2 packed DIB of 32 bits, bottom-up unless top_down; the top row red, the bottom blue.
std::vector<uint8_t> dib32(bool top_down, LONG height_field = 0, WORD bits = 32) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 2;
  h.biHeight = height_field ? height_field : (top_down ? -2 : 2);
  h.biPlanes = 1;
  h.biBitCount = bits;
  std::vector<uint8_t> out(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  uint32_t red = 0x00FF0000, blue = 0x000000FF;
  // Pixels are listed in memory order, two per row. A positive height means that the bottom row is
  // stored first, so blue leads there, while the negative height of a top-down image puts red
  // first. The alpha bytes are zero in all four.
  uint32_t rows[4] = {top_down ? red : blue, top_down ? red : blue, top_down ? blue : red, top_down ? blue : red};
  out.insert(out.end(), reinterpret_cast<uint8_t*>(rows), reinterpret_cast<uint8_t*>(rows) + sizeof rows);
  return out;
}

TEST_F(SystemClipboard, DibsAreReadTheRightWayUpAndBadHeadersRefused) {
  for (bool top_down : {false, true}) {
    std::vector<uint8_t> dib = dib32(top_down);
    put(CF_DIB, dib.data(), dib.size());
    tool::handle<gool::bitmap> picture;
    ASSERT_TRUE(get_image(picture)) << top_down;
    // Index 0 is in the top row and index 3 in the bottom row, so both storage orders must give
    // the same picture.
    tool::slice<gool::argb> px = picture->pixels();
    EXPECT_EQ(px[0], 0xFFFF0000u) << "red on top, opaque without alpha bytes; top-down " << top_down;
    EXPECT_EQ(px[3], 0xFF0000FFu) << top_down;
    clear();
  }
  struct bad_dib {
    const char* name;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> short_rows = dib32(false);
  // A full block is 40 bytes of header and 16 of pixels; 55 bytes leave the last row one short.
  short_rows.resize(short_rows.size() - 1);
  std::vector<uint8_t> huge = dib32(false);
  LONG wide = 20000;
  // Byte 4 is the width field, directly behind the header size. Two rows of 20000 pixels would
  // need 160000 bytes where 16 are present.
  std::memcpy(huge.data() + 4, &wide, 4);
  std::vector<uint8_t> big_header = dib32(false);
  DWORD header_size = 4000;
  std::memcpy(big_header.data(), &header_size, 4);
  // INT32_MIN is a special case because its positive counterpart does not fit in 32 bits, so a
  // reader cannot simply negate it to get the row count. The three-byte block ends before even the
  // header size is complete.
  const bad_dib cases[] = {
      {"rows cut short", short_rows},       {"INT_MIN height", dib32(false, INT32_MIN)}, {"too wide", huge},
      {"bit count 7", dib32(false, 2, 7)}, {"header past the block", big_header},     {"three bytes", {1, 2, 3}},
  };
  for (const bad_dib& c : cases) {
    put(CF_DIB, c.block.data(), c.block.size());
    tool::handle<gool::bitmap> picture;
    EXPECT_FALSE(get_image(picture)) << c.name;
    clear();
  }
}

TEST_F(SystemClipboard, FileListsAreReadPathByPath) {
  // Names end with a zero each, and one more zero closes the list.
  std::u16string names = std::u16string(300, u'x') + u'\0' + u"/b" + u'\0' + u'\0';
  std::vector<uint8_t> block = mswin::testing::file_list(names);
  put(CF_HDROP, block.data(), block.size());
  data_handle d = get_data();
  ASSERT_NE(d->find(kind_file), nullptr);
  const auto& paths = d->find_item<file_item>(kind_file)->paths;
  ASSERT_EQ(paths.length(), 2u);
  EXPECT_EQ(paths[0].length(), 300u) << "no name is cut at 259 characters";
  EXPECT_EQ(dom_test::utf8(paths[1].to_slice()), "/b");
  clear();
  // pFiles is the byte offset from the block's start to the names. The rest of the block stays
  // valid, so the offset alone must make the reader give up the list.
  reinterpret_cast<DROPFILES*>(block.data())->pFiles = 1u << 30;
  put(CF_HDROP, block.data(), block.size());
  EXPECT_EQ(get_data()->find(kind_file), nullptr) << "a list offset past its block";
}

TEST_F(SystemClipboard, CopiedSelectionReadsBackAsItsRangeMarkup) {
  layout_test::laid_out page = layout_test::lay_out("<div id=r><p>ab<b>cd</b>ef</p></div>", 400, 200);
  html::element* root = page.by_id(u"r");
  // The paths count children from the root: {0, 0} is the first text in the paragraph and {0, 2}
  // the text after the bold element. Carets at offset 1 in both select "b", "cd" and "e".
  html::node* ab = dom_test::node_at(root, {0, 0});
  html::node* ef = dom_test::node_at(root, {0, 2});
  html::selection_ctx selection;
  selection.set_caret(page.view.ptr(), layout_test::caret_place(ab, 1, false), false);
  selection.set_caret(page.view.ptr(), layout_test::caret_place(ef, 1, false), true);
  // Something of the user's is on the clipboard before.
  put(CF_UNICODETEXT, u"old", 8);
  // Copying must replace the old Unicode text; if it stayed, get_text below would return "old" in
  // place of "bcde".
  copy_selection(root, selection);
  html::ostream_8 expected;
  html::range_to_html(expected, layout_test::caret_place(ab, 1, false), layout_test::caret_place(ef, 1, false), root);
  std::vector<uint8_t> bytes = read(html_format());
  ASSERT_FALSE(bytes.empty());
  // Building the string from a pointer stops at the first zero, which drops any bytes the block
  // has beyond its text. It relies on the written block containing that zero.
  std::string text(reinterpret_cast<const char*>(bytes.data()));
  cf_html_header h = read_cf_html_header(clip_bytes_of(text));
  // Nothing but the html tags may surround the range markup, so the fragment markers have to be
  // part of what range_to_html produces.
  EXPECT_EQ(text.substr(size_t(h.start_html)), "<html>" + clip_text_of(expected.buffer.to_slice()) + "</html>");
  tool::ustring copied;
  ASSERT_TRUE(get_text(copied));
  EXPECT_EQ(dom_test::utf8(copied.to_slice()), "bcde");
  EXPECT_EQ(std::string(h.source_url.c_str()), std::string(page.doc->get_url().compose().c_str()));
}

}  // namespace
