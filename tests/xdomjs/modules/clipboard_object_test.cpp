// The global "Clipboard": script objects turned into clipboard sets and back for every kind,
// what reaches the system clipboard and reads back from it, an element's markup written, the
// origin a script's set carries, and the user gesture a remote document's reads need.
#include <gtest/gtest.h>

#include <string>

#include "html/view/clipboard.h"
#include "xdomjs/modules/clipboard_conversions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/script_window_fixture.h"

namespace {

namespace clip = html::clipboard;

// Every test begins and ends with an empty system clipboard, which is shared with everything
// outside the test. Tests open the page themselves, since its URL decides the origin of what is
// written and what may be read.
class ClipboardObject : public ScriptWindowFixture {
protected:
  void SetUp() override { empty(); }
  void TearDown() override {
    empty();
    ScriptWindowFixture::TearDown();
  }
  static void empty() {
    // The clipboard has to be open before it can be emptied, and closed again before the page can
    // open it. A failed assertion returns from the function, which is why it returns void.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  // The default URL makes a local document; tests of remote ones pass their own. The paragraph's
  // attributes are unquoted here, and the markup test expects them back with quotes.
  void open(const char* url = "file:///page.htm") {
    open_page("<html><body><p id=p class=c>one <b>two</b></p><script>var log = [];</script></body></html>", 300, 200, url);
  }
  // The value of the source made into a set by the conversion, kept as the page's "back"
  // after the conversion the other way.
  clip::data_handle round_trip(const char* source) {
    qjs::context* c = qjs::context_of(w->get_document());
    JSContext* ctx = c->engine_context();
    JSValue value = c->eval_script(tool::chars(source), "test.js");
    // A source that fails to run is reported with its text, so a mistake in a table row shows up
    // as such.
    EXPECT_FALSE(JS_IsException(value)) << source;
    clip::data_handle d = qjs::clipboard_data_from_object(ctx, w.ptr(), value);
    // The set is complete by now and is used after the script value is gone, both for the way back
    // and by the caller.
    JS_FreeValue(ctx, value);
    JSValue back = qjs::clipboard_data_to_object(ctx, *d);
    JSValue global = JS_GetGlobalObject(ctx);
    // Setting the property takes over the reference to back, so only global is freed here. The
    // next round trip replaces back, so a test has to look at it before that.
    JS_SetPropertyStr(ctx, global, "back", back);
    JS_FreeValue(ctx, global);
    return d;
  }
};

TEST_F(ClipboardObject, IsAPlainObjectOfFiveMethods) {
  open();
  // Builds one word for each method from its name, its length and the letters of its true flags.
  // read takes no argument and is writable and configurable but not enumerable, which gives
  // "read0WC". After the first bar come the flags of the global property itself, then the
  // prototype check.
  EXPECT_EQ(eval("const d = Object.getOwnPropertyDescriptors(Clipboard);"
                 "const g = Object.getOwnPropertyDescriptor(globalThis, 'Clipboard');"
                 "Object.keys(d).map(k => k + Clipboard[k].length + (d[k].enumerable ? 'E' : '') + (d[k].writable ? 'W' : '')"
                 " + (d[k].configurable ? 'C' : '')).join() + '|' + g.configurable + g.enumerable + g.writable + '|' +"
                 " (Object.getPrototypeOf(Clipboard) === Object.prototype)"),
            "read0WC,readText0WC,write1WC,writeText1WC,has1WC|truefalsefalse|true");
}

TEST_F(ClipboardObject, ObjectsBecomeSetsAndBackForEveryKind) {
  open();
  // A value its kind cannot use, such as a number as link, an empty file list or a string as
  // image, adds no item and raises no error. Items follow the order of the object's properties; a
  // repeated text keeps its first place and its last value, hence "text,json" and "b1".
  const struct {
    const char* source;
    const char* kinds;  // the set's items in order
    const char* back;   // what the object made from the set shows
  } cases[] = {
      {"({text: 'wide ü'})", "text", "back.text"},
      {"({text: 12})", "text", "back.text"},
      {"({link: {caption: 'Cap', url: 'http://x/'}})", "link", "[back.link.caption, back.link.url, Object.getPrototypeOf(back.link)].join()"},
      {"({link: {url: 'http://x/'}})", "link", "back.link.caption + '|' + back.link.url"},
      {"({link: 'http://x/'})", "link", "'[' + back.link.caption + ']' + back.link.url"},
      {"({link: 5})", "", "Object.keys(back).length"},
      {"({json: {a: [1, 'b'], c: null}})", "json", "JSON.stringify(back.json)"},
      {"({json: 'text'})", "json", "back.json"},
      {"({file: ['/tmp/a b.txt', '/tmp/c']})", "file", "back.file.join('|') + Array.isArray(back.file)"},
      {"({file: '/tmp/one'})", "file", "back.file.length + back.file[0]"},
      {"({file: []})", "", "Object.keys(back).length"},
      {"({image: new Graphics.Image(3, 2, 'rgb(0, 0, 255)', () => {})})", "image",
       "(back.image instanceof Graphics.Image) + ' ' + back.image.width + 'x' + back.image.height"},
      {"({image: 'no'})", "", "Object.keys(back).length"},
      {"({text: 'a', other: 1, text2: 2, json: 1, text: 'b'})", "text,json", "back.text + back.json"},
      {"({json: 1, text: 'first'})", "json,text", "Object.keys(back).join()"},
      {"42", "", "Object.keys(back).length + String(Object.getPrototypeOf(back))"},
  };
  const char* expected[] = {
      "wide ü", "12", "Cap,http://x/,", "undefined|http://x/", "[]http://x/", "0", "{\"a\":[1,\"b\"],\"c\":null}", "text",
      "/tmp/a b.txt|/tmp/ctrue", "1/tmp/one", "0", "true 3x2", "0", "b1", "json,text", "0null",
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    clip::data_handle d = round_trip(cases[n].source);
    std::string kinds;
    // Joins the type names with commas in item order, so an empty set gives an empty string.
    for (const auto& i : d->items) kinds += std::string(kinds.empty() ? "" : ",") + i->type_name().start;
    EXPECT_EQ(kinds, cases[n].kinds) << cases[n].source;
    EXPECT_EQ(eval(cases[n].back), expected[n]) << cases[n].source;
  }
}

TEST_F(ClipboardObject, HtmlComesFromMarkupOrAnElementWithTheDocumentsUrl) {
  open();
  clip::data_handle d = round_trip("({html: '<i>it</i>'})");
  EXPECT_STREQ(d->find_item<clip::html_item>(clip::kind_html)->source_url.c_str(), "file:////page.htm");
  // What comes back is not the bare markup but the clipboard's HTML format: a header that starts
  // with its version and names the source URL, then the markup between the fragment markers.
  EXPECT_EQ(eval("[back.html.startsWith('Version:'), back.html.includes('<!--StartFragment--><i>it</i><!--EndFragment-->'),"
                 " back.html.includes('SourceUrl:file:////page.htm')].join()"),
            "true,true,true");
  // An element stands for its own outer markup, tag and attributes included, and not just for its
  // content.
  round_trip("({html: document.getElementById('p')})");
  EXPECT_EQ(eval("back.html.includes('<p id=\"p\" class=\"c\">one <b>two</b></p>')"), "true") << eval("back.html");
  // Other objects are refused with an exception, unlike the unusable values of other kinds, which
  // are passed over. An element already removed from the document can still be written.
  expect_cases({
      {"try { Clipboard.write({html: {}}) } catch (e) { e instanceof TypeError && e.message }", "Element expected"},
      {"try { Clipboard.write({html: [1]}) } catch (e) { e.message }", "Element expected"},
      {"let p = document.getElementById('p'); p.remove(); Clipboard.write({html: p})", "true"},
  });
}

TEST_F(ClipboardObject, JsonThatDoesNotParseThrowsOnReading) {
  open();
  clip::data d;
  // The four bytes "{bad" are accepted when the item is made; they are parsed only when the set is
  // turned into an object.
  d.add_item(new clip::json_item(tool::bytes(reinterpret_cast<const uint8_t*>("{bad"), 4)));
  qjs::context* c = qjs::context_of(w->get_document());
  EXPECT_THROW(qjs::clipboard_data_to_object(c->engine_context(), d), qjs::exec_exception);
  // The script error is still pending after the C++ exception was caught. It is taken out and
  // freed so that it does not outlive the test in the context.
  JS_FreeValue(c->engine_context(), JS_GetException(c->engine_context()));
}

// The JSON ends where its length says, whatever bytes follow it in memory.
TEST_F(ClipboardObject, JsonIsReadToItsLengthOnly) {
  open();
  clip::data d;
  tool::handle<clip::json_item> json(new clip::json_item(tool::bytes(reinterpret_cast<const uint8_t*>("[1]2"), 4)));
  json->json.resize(3);
  d.add_item(json.ptr());
  qjs::context* c = qjs::context_of(w->get_document());
  JSContext* ctx = c->engine_context();
  JSValue back = qjs::clipboard_data_to_object(ctx, d);
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, "back", back);
  JS_FreeValue(ctx, global);
  EXPECT_EQ(eval("JSON.stringify(back.json)"), "[1]");
}

TEST_F(ClipboardObject, WritesReachTheSystemClipboardAndReadBack) {
  open();
  // The rows run in order on one clipboard, and the first four share the text "hello". A write
  // replaces everything, so after a link and json are written the earlier text reads as undefined,
  // and writing 5 leaves nothing at all. The last row shows that writeText without an argument
  // writes an empty text, which is not the same as none. Kind names are case-sensitive.
  expect_cases({
      {"Clipboard.writeText('hello')", "true"},
      {"[Clipboard.has('text'), Clipboard.has('TEXT'), Clipboard.has('json'), Clipboard.has()].join()", "true,false,false,false"},
      {"const r = Clipboard.read(); r.text + (Object.getPrototypeOf(r) === null)", "hellotrue"},
      {"Clipboard.readText()", "hello"},
      {"Clipboard.write(5) + String(Clipboard.readText()) + Object.keys(Clipboard.read()).length", "trueundefined0"},
      {"Clipboard.writeText('x'); Clipboard.write({link: 'http://x/', json: {}}) + String(Clipboard.readText())", "trueundefined"},
      {"Clipboard.write({file: '/tmp/a.txt', text: 't'}); Clipboard.read().file.length", "1"},
      {"Clipboard.write({html: '<b>bold</b>'}); const h = Clipboard.read().html; h.startsWith('Version:') && h.includes('<b>bold</b>')",
       "true"},
      {"Clipboard.write({image: new Graphics.Image(4, 3, 'rgb(255, 0, 0)', () => {})}); const i = Clipboard.read().image;"
       " i.width + 'x' + i.height + ' ' + Clipboard.has('image')",
       "4x3 true"},
      {"Clipboard.writeText(); JSON.stringify(Clipboard.readText())", "\"\""},
  });
}

TEST_F(ClipboardObject, SetsOfRemoteDocumentsCarryTheirUrlAndGiveNoFiles) {
  open("http://remote.example/page.htm");
  clip::data_handle d = round_trip("({file: '/etc/passwd', text: 't'})");
  EXPECT_EQ(d->origin.compose(), tool::string("http://remote.example/page.htm"));
  // A remote page may read only during a gesture, and the next script checks its own write by
  // reading.
  w->user_gestures = 1;
  // The write as a whole succeeds and the text arrives, but the file is left out: "true", then
  // false for the file, then "t".
  EXPECT_EQ(eval("Clipboard.write({file: '/etc/passwd', text: 't'}) + ' ' + Clipboard.has('file') + Clipboard.readText()"),
            "true falset");
  w->user_gestures = 0;
}

TEST_F(ClipboardObject, RemoteDocumentsReadOnlyDuringAUserGesture) {
  // Without a gesture the remote page gets the answers of an empty clipboard, with no exception to
  // tell the difference. The local page needs no gesture.
  const struct {
    const char* url;
    int gestures;
    const char* seen;
  } cases[] = {
      {"http://remote.example/page.htm", 0, "0,undefined,false"},
      {"http://remote.example/page.htm", 1, "1,theirs,true"},
      {"file:///page.htm", 0, "1,theirs,true"},
  };
  for (const auto& c : cases) {
    open(c.url);
    // The text is put there through the system's own calls and not by the page, so it stands for
    // what another program copied.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    clip::write_text_formats(u"theirs");
    CloseClipboard();
    w->user_gestures = c.gestures;
    EXPECT_EQ(eval("[Object.keys(Clipboard.read()).length, String(Clipboard.readText()), Clipboard.has('text')].join()"), c.seen) << c.url;
    // Set back before the next row opens its page.
    w->user_gestures = 0;
  }
}

}  // namespace
