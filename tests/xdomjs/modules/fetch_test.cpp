// fetch, Request and Response against the loopback origin, once with each network loader:
// methods, headers and bodies as the server read them (multipart by Python's email package),
// HTTPS with the test CA and an untrusted certificate, the application's archive and data:
// URLs, redirects, error statuses, dropped connections and aborts, synchronous fetches, the
// readers, progress over a large body, and requests served by the page's own handlers.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/modules/fetch_fixture.h"

namespace fetch_test {
namespace {


// The text after the echoed head: the body the server read.
constexpr const char* sent_body = "const sent = t => t.slice(t.indexOf('\\n\\n') + 2);";

// Each test of this suite runs once per loader value. All cases of a table share the one page, run
// in order, and each is its own async function, so names such as r and q can repeat, while
// anything set on the page stays for later cases.
TEST_P(FetchPage, AgainstTheLoopbackOrigin) {
  // The File below opens this file, so it must exist first. Its name and bytes both come back in
  // the results: "a File body" expects the text alone, and "multipart" expects "upload.txt" as the
  // part's file name.
  write_file("upload.txt", "file body");
  // The first argument is the name by which the case bodies reach the File. It stays open, because
  // its content is read when a body is sent.
  define_file("upload", folder.path().string() + "/upload.txt");
  // A fourth value replaces the expected text under loader 1 only: "cache" expects "false,true"
  // from the system loader and "false,false" from the engine's client. Since join() writes
  // undefined as nothing, "greeting," means the added header was not kept. In "multipart" the é
  // travels as the two UTF-8 bytes C3 A9, which the server decodes as Latin-1, hence two
  // characters in the expected text.
  const fetch_case cases[] = {
      {"GET over HTTP", "let r = await fetch(U + '/hello'); return [r.status, r.ok, r.text(), r.mimeType, r.redirected, r.url].join()",
       "200,true,hello,text/plain,false,"},
      {"GET over HTTPS", "let r = await fetch(S + '/hello'); return [r.status, r.text()].join()", "200,hello", nullptr, true},
      {"an untrusted certificate",
       "try { await fetch(B + '/hello'); return 'resolved'; } catch (e) { return [e instanceof Request, e.url == B + '/hello'].join(); }",
       "true,true", nullptr, true},
      {"POST over HTTPS", "let r = await fetch(S + '/echo', {method: 'POST', body: 'secret'}); return sent(r.text())", "secret", nullptr,
       true},
      {"the application's archive", "let r = await fetch('this://app/data.json'); return [r.status, r.json().items.join('|'), r.mimeType].join()",
       "200,one|two|three,application/json"},
      {"data:", "let r = await fetch('data:text/plain,hi%20there'); return [r.ok, r.text()].join()", "true,hi there"},
      {"a redirect", "let r = await fetch(U + '/to?' + U + '/hello'); return [r.status, r.redirected, r.url == U + '/hello', r.text()].join()",
       "200,true,true,hello"},
      {"404", "let r = await fetch(U + '/status/404'); return [r.status, r.ok, r.aborted, r.text()].join()", "404,false,false,status 404"},
      {"500", "let r = await fetch(U + '/status/500'); return [r.status, r.ok].join()", "500,false"},
      // The engine's client answers a body cut short with its status for a bad response.
      {"a dropped connection", "try { let r = await fetch(U + '/cut'); return [r.status, r.ok].join(); } catch (e) { return e instanceof Request; }",
       "true", "520,false"},
      {"abort", "let q = new Request(U + '/slow'); let p = fetch(q); q.abort(); try { await p; return 'resolved'; } catch (e) { return [e instanceof Request, e.url == q.url].join(); }",
       "true,true"},
      {"a text body", "let r = await fetch(U + '/echo', {method: 'post', body: 'abc'}); let t = r.text(); return [t.split(' ')[0], /Content-Type: application\\/x-www-form-urlencoded/.test(t), sent(t)].join()",
       "POST,true,abc"},
      {"an ArrayBuffer body", "let r = await fetch(U + '/echo', {method: 'PUT', body: new Uint8Array([65, 66, 67]).buffer}); return sent(r.text())",
       "ABC"},
      {"a typed array's view", "let r = await fetch(U + '/echo', {method: 'POST', body: new Uint8Array([65, 66, 67, 68, 69]).subarray(1, 3)}); return sent(r.text())",
       "BC"},
      {"a File body", "let r = await fetch(U + '/echo', {method: 'POST', body: upload}); return sent(r.text())", "file body"},
      {"form parameters by POST", "let r = await fetch(U + '/echo', {method: 'POST', body: {a: 1, b: 'x y&z', c: undefined}}); return sent(r.text())",
       "a=1&b=x%20y%26z"},
      {"form parameters by GET", "let r = await fetch(U + '/echo', {body: {a: 1, b: 'x y'}}); return r.text().split('\\n')[0]",
       "GET /echo?a=1&b=x%20y"},
      {"multipart", "let r = await fetch(U + '/multipart', {method: 'POST', body: {field: 'v\u00e9', skipped: undefined, up: upload}}); return JSON.stringify(r.json())",
       "[[\"field\",null,\"text/plain\",\"v\u00c3\u00a9\"],[\"up\",\"upload.txt\",\"text/plain\",\"file body\"]]"},
      {"method and headers", "let r = await fetch(U + '/echo', {method: 'delete', headers: {'X-One': 1, 'X-Two': 'two'}}); let t = r.text(); return [t.split(' ')[0], /X-One: 1\\n/.test(t), /X-Two: two\\n/.test(t)].join()",
       "DELETE,true,true"},
      // The system loader asks the way to bypass caches; the engine's client keeps none and asks nothing.
      {"cache", "let r = await fetch(U + '/echo', {cache: 'reload'}); return [r.request.cache, /no-cache/i.test(r.text())].join()",
       "false,true", "false,false"},
      {"a header that would break its line", "try { await fetch(U + '/echo', {headers: {'X-A': 'a\\r\\nInjected: 1'}}); return 'sent'; } catch (e) { return e instanceof Request; }",
       "true"},
      {"a header name that is no token", "try { await fetch(U + '/echo', {headers: {'Bad Name': 'v'}}); return 'sent'; } catch (e) { return e instanceof Request; }",
       "true"},
      {"a 300-byte header name, whole", "let k = 'X-' + 'k'.repeat(298); let r = await fetch(U + '/echo', {headers: {[k]: 'v'}}); return r.text().includes(k + ': v')",
       "true"},
      {"a 300-byte field name, whole", "let k = 'f'.repeat(300); let r = await fetch(U + '/echo', {method: 'POST', body: {[k]: 'v'}}); return sent(r.text()) == k + '=v'",
       "true"},
      // The engine's client works on the waiting thread's own loop: the wait cannot end.
      {"synchronous", "let r = fetch(U + '/hello', {sync: true}); return r && [r instanceof Response, r.status, r.text()].join()",
       "true,200,hello", "false"},
      {"synchronous 404", "let r = fetch(U + '/status/404', {sync: true}); return r && [r.status, r.ok].join()", "404,false", "false"},
      {"synchronous data:", "let r = fetch('data:,x', {sync: true}); return [r.ok, r.text()].join()", "true,x"},
      {"text in a charset", "let r = await fetch(U + '/charset/windows-1251'); return [r.text(), r.mimeType].join()",
       "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440,text/plain; charset=windows-1251"},
      {"arrayBuffer", "let r = await fetch(U + '/hello'); let b = r.arrayBuffer(); return [b instanceof ArrayBuffer, b.byteLength, new Uint8Array(b)[0]].join()",
       "true,5,104"},
      {"json", "let r = await fetch(U + '/json?' + encodeURIComponent('{\"a\": [1, 2]}')); return JSON.stringify(r.json())", "{\"a\":[1,2]}"},
      {"malformed json", "let r = await fetch(U + '/json?' + encodeURIComponent('{\"a\": ')); try { r.json(); return 'parsed'; } catch (e) { return e instanceof SyntaxError; }",
       "true"},
      {"response headers", "let r = await fetch(U + '/hello'); let h = r.headers; h.extra = 1; return [h['X-Kind'], r.headers.extra].join()",
       "greeting,"},
  };
  // The prefix gives every body its own sent(), which cuts the echo after the first blank line,
  // where the request's head ends and its body begins. EXPECT_EQ lets the remaining cases run
  // after a mismatch, and the name tells which one failed.
  for (const fetch_case& c : cases) EXPECT_EQ(run(std::string(sent_body) + c.body), expected_of(c)) << c.name;
}

// The number in the URL counts blocks of 1 << 20 bytes that the server writes one after another
// under a single Content-Length, so the body arrives over time and progress has something to
// report.
TEST_P(FetchPage, ProgressOverALargeBody) {
  // All three callbacks are registered before fetch(q) starts the request. The first checks that
  // the received count never falls. The other two add a letter only while order is shorter than
  // two, so order keeps just the first two calls, however many follow.
  const char* body = R"(
    let q = new Request(U + '/large/100'), calls = 0, last = 0, rising = true, total = 0;
    q.progress((received, expected) => { ++calls; rising = rising && received >= last; last = received; total = expected; });
    // The newest callback runs first.
    let order = '';
    q.progress(() => { if (order.length < 2) order += 'a'; });
    q.progress(() => { if (order.length < 2) order += 'b'; });
    let r = await fetch(q);
    return [r.status, r.arrayBuffer().byteLength, calls > 1, rising, last > 0 && last <= total, total, order].join();
  )";
  // 100 blocks of 1048576 bytes make 104857600, expected both as the buffer's length and as the
  // total told to the callback. "ba" shows the callback added last running before the one added
  // ahead of it. The limit is raised from the default 15000 ms for the large transfer.
  EXPECT_EQ(run(body, 18000), "200,104857600,true,true,true,104857600,ba");
}

// A document's handlers serve its requests, and see each completed one once.
TEST_P(FetchPage, OnRequestAndOnRequestResponse) {
  // Both handlers are set before the first fetch, and each fetch is awaited before the next, which
  // fixes the order of seen. The origin has no route for /served or /refused and would answer 404,
  // so any other status comes from onrequest. /hello matches neither test and goes on to the
  // server.
  const char* body = R"(
    let seen = [];
    Window.this.onrequestresponse = r => seen.push(r.status + ' ' + r.request.url.split('/').pop());
    document.onrequest = q => {
      if (q.url.endsWith('/served')) q.fulfill(new Uint8Array([109, 105, 110, 101]).buffer, 'text/x-mine', 201);
      if (q.url.endsWith('/refused')) q.reject();
    };
    let served = await fetch(U + '/served');
    let refused = await fetch(U + '/refused');
    let plain = await fetch(U + '/hello');
    return [served.status, served.text(), served.mimeType, refused.status, refused.ok, plain.text(), seen.join('|')].join();
  )";
  // The bytes 109, 105, 110, 101 read as "mine". A rejected request still resolves its fetch, with
  // status 403 and ok false, rather than throwing as an aborted one does. The last field proves
  // one notice per request, including the two that never reached the server.
  EXPECT_EQ(run(body), "201,mine,text/x-mine,403,false,hello,201 served|403 refused|200 hello");
}

// The argument errors, the classes' shapes, and requests completed by script alone.
TEST_P(FetchPage, ErrorsAndEdges) {
  // The file really exists, so the errors expected for the closed File come from its being closed
  // and not from a missing file. "mimeType from the extension" fetches it too.
  write_file("upload.txt", "file body");
  // Passing true leaves the File closed. It is tried both as the whole body and as a form field,
  // and either must fail in the Request constructor, before anything is sent.
  define_file("closed", folder.path().string() + "/upload.txt", true);
  // Most bodies return the caught error itself, which run() turns into text. "a Request of a
  // Request" shows that new Request(q, options) changes q: afterwards q.method is PUT and its
  // headers are empty. The /x URLs have no route, so the 200 and 403 there come from fulfill and
  // reject alone.
  const fetch_case cases[] = {
      {"no arguments", "try { fetch(); } catch (e) { return e; }", "TypeError: url or request expected"},
      {"a number", "try { fetch(5); } catch (e) { return e; }", "TypeError: url or request expected"},
      {"a Request of a number", "try { new Request(5); } catch (e) { return e; }", "TypeError: wrong input"},
      {"headers not an object", "try { new Request('a', {headers: 5}); } catch (e) { return e; }", "TypeError: not an object"},
      {"a number body", "try { new Request('a', {body: 5}); } catch (e) { return e; }", "TypeError: unsupported request body type"},
      {"a null body", "try { new Request('a', {body: null}); } catch (e) { return e; }", "TypeError: unsupported request body type"},
      {"a closed File", "try { new Request('a', {body: closed}); } catch (e) { return e; }", "TypeError: cannot open the file"},
      {"a closed File in a form", "try { new Request('a', {method: 'POST', body: {a: 'b', f: closed}}); return 'sent'; } catch (e) { return e; }",
       "TypeError: cannot open the file"},
      {"a throwing header", "try { new Request('a', {headers: {get x() { throw new RangeError('no'); }}}); } catch (e) { return e; }",
       "RangeError: no"},
      {"Request without new", "try { Request('a'); } catch (e) { return e instanceof TypeError; }", "true"},
      {"Response constructed", "try { new Response('a'); return 'made'; } catch (e) { return 'threw'; }", "threw"},
      {"the prototype's url", "try { Request.prototype.url; } catch (e) { return e; }", "TypeError: Request was deleted"},
      {"the prototype's status", "try { Response.prototype.status; } catch (e) { return e; }", "TypeError: Response was deleted"},
      {"a relative Request", "let q = new Request('x.json'); return [q.context, q.destination, q.method, q.cache, q.url == D + '/x.json', q + ''].join()",
       "data,data,GET,true,true,[object Request(file://...)]"},
      {"cache", "let q = new Request('a'); q.cache = false; return [q.cache, new Request('a', {cache: 'reload'}).cache, new Request('a', {cache: 'No-Cache'}).cache].join()",
       "false,false,true"},
      {"a Request of a Request", "let q = new Request('a', {headers: {A: '1'}}); let p = new Request(q, {method: 'put'}); return [q.method, JSON.stringify(q.headers)].join()",
       "PUT,{}"},
      {"headers are copies", "let q = new Request('a', {headers: {A: '1'}}); q.headers.B = 2; return [q.headers !== q.headers, JSON.stringify(q.headers)].join()",
       "true,{\"A\":\"1\"}"},
      {"progress of a string", "return new Request('a').progress('x')", "false"},
      {"fulfill with nothing", "let q = new Request(U + '/x'); let p = q.fulfill(); let r = await fetch(q); return [p instanceof Request, r.status, r.ok, r.arrayBuffer().byteLength, JSON.stringify(r.mimeType)].join()",
       "true,200,true,0,\"\""},
      {"reject with nothing", "let q = new Request(U + '/x'); q.reject(); let r = await fetch(q); return [r.status, r.ok, r.aborted].join()", "403,false,false"},
      {"aborted before fetch", "let q = new Request(U + '/x'); q.abort(); try { await fetch(q); } catch (e) { return [e instanceof Request, e.method].join(); }",
       "true,GET"},
      {"blob and formData", "let r = fetch('data:,x', {sync: true}); return [String(r.blob()), String(r.formData()), r instanceof Request].join()", "null,null,true"},
      {"a Request member on a Response", "let r = fetch('data:,x', {sync: true}); try { r.method; } catch (e) { return e; }",
       "TypeError: Request was deleted"},
      {"mimeType from the extension", "let r = await fetch(D + '/upload.txt'); return [r.mimeType, r.mimeType, r.text()].join()",
       "text/plain,text/plain,file body"},
  };
  // This loop compares with c.expected directly, so both loaders must give the same answer, and a
  // by_engines_client value set in this table would have no effect.
  for (const fetch_case& c : cases) {
    std::string got = run(c.body);
    size_t dots = std::string(c.expected).find("...");
    if (dots != std::string::npos) got = got.substr(0, dots) + got.substr(got.rfind(')'));
    EXPECT_EQ(got, dots == std::string::npos ? c.expected : std::string(c.expected).replace(dots, 3, "")) << c.name;
  }
}

// A remote document's fetch is judged as its other requests are: no local file, no archive.
TEST_P(FetchPage, ARemoteDocumentReachesNoLocalFile) {
  // The file is present and readable by the test, so a refusal below cannot be mistaken for a
  // missing file.
  std::string secret = write_file("secret.txt", "secret");
  // Only the address matters, as it makes the document a remote one. Its markup is passed in as
  // text, and the origin has no route for this path.
  std::string remote = "http://127.0.0.1:" + std::to_string(origin->port()) + "/page.htm";
  // Replaces the page the fixture holds, since run() works on that member. The new page is built
  // before the old one is destroyed. fetching_view passes requests to html::view's own handling,
  // where the judgement under test is made.
  page = std::make_unique<script_test::scripted_page>("<html></html>", remote.c_str(), new fetching_view());
  // Has to follow the replacement, because a global defined on the former page would not exist in
  // this one.
  page->eval(("var secret = 'file://" + secret + "';").c_str());
  // The refusal arrives as a resolved response with status 403, not as an exception. Nothing
  // follows the last comma, so none of the file's content was delivered.
  EXPECT_EQ(run("let r = await fetch(secret); return [r.status, r.ok, r.text()].join()"), "403,false,");
  // The same URL gives status 200 to the local document in the first test. Both loaders must
  // answer 403 here, although a synchronous fetch from the server yields false under the engine's
  // client.
  EXPECT_EQ(run("let r = fetch('this://app/data.json', {sync: true}); return [r.status, r.ok].join()"), "403,false");
}

// The values are what GetParam() returns: expected_of() takes any nonzero one as the engine's
// client. The lambda makes the suffix of the test names, which must be unique, so a third value
// would need a name of its own.
INSTANTIATE_TEST_SUITE_P(ByLoader, FetchPage, ::testing::Values(uint64_t(0), uint64_t(1)),
                         [](const auto& info) { return info.param ? "EnginesClient" : "SystemLoader"; });

}  // namespace
}  // namespace fetch_test
