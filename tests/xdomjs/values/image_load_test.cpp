// Image.load against the loopback origin, with each network loader: an image served with 200,
// 404, an aborted request, bytes no reader takes, synchronous loads, a URL relative to the
// page, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/modules/fetch_fixture.h"

namespace fetch_test {
namespace {

TEST_P(FetchPage, ImageLoad) {
  // A 3 x 2 PNG of opaque red, as hexadecimal text.
  page->eval("var P = Array.from(new Uint8Array(new Graphics.Image(3, 2, 'red', () => {}).toBytes()))"
             ".map(b => b.toString(16).padStart(2, '0')).join('');");
  // The engine's own client works on the waiting thread's own loop: a synchronous wait for it
  // cannot end.
  const fetch_case cases[] = {
      {"200", "let i = await Graphics.Image.load(U + '/hex?' + P); return [i.width, i.height, i.packaging, i.src == U + '/hex?' + P, i.colorAt(2, 1).R].join()",
       "3,2,image/png,true,255"},
      {"404", "try { await Graphics.Image.load(U + '/status/404'); return 'resolved'; } catch (e) { return [typeof e, e].join(); }",
       "string,load failure 404"},
      {"aborted", "let q = new Request(U + '/slow'); let p = Graphics.Image.load(q); q.abort(); try { await p; return 'resolved'; } catch (e) { return e; }",
       "load aborted"},
      {"undecodable", "try { await Graphics.Image.load(U + '/hello'); return 'resolved'; } catch (e) { return e; }", "unknown image format"},
      {"a Request", "let i = await Graphics.Image.load(new Request(U + '/hex?' + P)); return i.width", "3"},
      {"synchronous", "let i = Graphics.Image.load(U + '/hex?' + P, true); return [i.width, i.colorAt(0, 0).R].join()", "3,255",
       "threw TypeError: load failure 0"},
      {"synchronous 404", "Graphics.Image.load(U + '/status/404', 1)", "TypeError: load failure 404", "TypeError: load failure 0"},
      {"synchronous undecodable", "Graphics.Image.load(U + '/hello', true)", "TypeError: Image.load: unknown format",
       "TypeError: load failure 0"},
      {"no URL", "Graphics.Image.load(5)", "TypeError: url or request expected"},
  };
  for (const fetch_case& c : cases) {
    std::string body = c.body;
    if (body.find("return") == std::string::npos) body = "try { " + body + "; return 'loaded'; } catch (e) { return String(e); }";
    EXPECT_EQ(run(body), expected_of(c)) << c.name;
  }
}

// The page's own folder: a URL relative to the page is resolved against its base URL, as the
// other loaders resolve theirs; an absolute one is unchanged.
TEST_P(FetchPage, ImageLoadResolvesRelativeURLs) {
  write_file("pics/dot.bmp", std::string("BGRA\0\0\0\1\0\0\0\1\xff\0\0\xff", 16));
  EXPECT_EQ(run("let i = await Graphics.Image.load('pics/dot.bmp'); return [i.width, i.src == D + '/pics/dot.bmp', i.colorAt(0, 0).B].join()"),
            "1,true,255");
  EXPECT_EQ(run("let i = Graphics.Image.load(D + '/pics/dot.bmp', true); return i.src == D + '/pics/dot.bmp'"), "true");
}

}  // namespace
}  // namespace fetch_test
