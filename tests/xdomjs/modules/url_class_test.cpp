// The URL class in a page's context: the parts of a URL, the setters, members called on strings
// and on other values, the class's shape, text that does not parse, and the document's
// "location".
#include "xdomjs/modules/url_class.h"

#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

TEST(UrlClass, PartsOfAUrl) {
  scripted_page page("<html><body></body></html>");
  page.eval("var u = new URL('http://host/a/b.txt?x=1&y=%20#top');");
  expect_evals(page, {
      {"[u.hostname, u.port, u.host, u.pathname, u.dir, u.filename, u.extension].join()",
       "host,80,host,/a/b.txt,/a/,b.txt,txt"},
      {"[u.search, u.hash, u.origin, u.protocol].join()", "?x=1&y=%20,#top,http://host,http:"},
      {"JSON.stringify(u.searchParams)", "{\"x\":\"1\",\"y\":\" \"}"},
      {"u.guessMimeType()", "text/plain"},
      {"[new URL('http://h/b.txt').dir === '', new URL('name.htm').filename].join()", "true,name.htm"},
      {"JSON.stringify(new URL('http://h/?a&b=2&b=3').searchParams)", "{\"a\":\"\",\"b\":\"3\"}"},
      {"JSON.stringify(new URL('http://h/?q=%E2%82%AC&&=v&%5F_proto__=1&__proto__=2').searchParams)",
       "{\"q\":\"\xE2\x82\xAC\",\"\":\"v\",\"__proto__\":\"2\"}"},
      {"Object.getPrototypeOf(new URL('http://h/?__proto__=x').searchParams) === Object.prototype", "true"},
      {"[new URL('http://h/x').guessMimeType(), new URL('http://h/a.TXT').guessMimeType()].join('|')", "|"},
      {"new URL('https://u:p%20w@Example.COM:8443/A?Q#F') + ''", "https://u:p%20w@example.com:8443/A?Q#F"},
      {"let s = new URL('https://u:p%20w@Example.COM:8443/A'); [s.username, s.password, s.host, s.port].join()",
       "u,p w,example.com:8443,8443"},
      // The port shows whenever it is not the scheme's default, and an IPv6 host keeps its
      // brackets there, as the origin and the text write it.
      {"[new URL('ws://h:8080/x').host, new URL('ws://h:8080/x').origin].join()", "h:8080,ws://h:8080"},
      {"let v6 = new URL('http://[::1]:8080/p'); [v6.hostname, v6.host, v6.origin].join()",
       "::1,[::1]:8080,http://[::1]:8080"},
      {"[new URL('file:///home/u/a.htm').origin, new URL('mailto:a@b').origin, new URL('data:,x').port].join()",
       "file://,mailto:,-1"},
      {"Object.prototype.toString.call(new URL('http://h/a'))", "[object http://h/a]"},
      {"new URL('b/c.htm', 'http://h/a/d.htm?q#f') + ''", "http://h/a/b/c.htm"},
      {"new URL('#top', new URL('http://h/a/d.htm')).hash", "#top"},
      {"new URL(new URL('http://h/p?q'), undefined) + ''", "http://h/p?q"},
  });
}

// Setters change the parts that compose the text; "href" stays the text first parsed.
TEST(UrlClass, SettersChangeThePartsNotTheParsedText) {
  scripted_page page("<html><body></body></html>");
  expect_evals(page, {
      {"var u = new URL('http://host/a/b.txt?x=1#top'); u.protocol = 'https'; [u.protocol, u.port, u.href, u + ''].join()",
       "https:,443,http://host/a/b.txt?x=1#top,https://host/a/b.txt?x=1#top"},
      {"u.pathname = 'c/d'; [u.pathname, u.href, u + ''].join()",
       "/c/d,http://host/a/b.txt?x=1#top,https://host/c/d?x=1#top"},
      {"u.protocol = 'HTTP:'; u.hash = '#f'; u.search = '?q=2'; u + ''", "http://host/c/d?q=2#f"},
      {"u.hash = 'g'; u.search = 'r'; u.pathname = '/e'; u + ''", "http://host/e?r#g"},
      {"u.hash = ''; u.search = ''; u.pathname = ''; [u.hash, u.search, u.pathname, u + ''].join('|')", "|||http://host/"},
      {"let p = new URL('http://h:8080/'); p.protocol = 'https:'; [p.port, p.host].join()", "8080,h:8080"},
      {"u.protocol = ''; u.protocol", ""},
  });
}

// Members work on strings, which are parsed for the call alone; any other this is refused.
TEST(UrlClass, MembersOnStringsAndOtherValues) {
  scripted_page page("<html><body></body></html>");
  expect_evals(page, {
      {"let ext = Object.getOwnPropertyDescriptor(URL.prototype, 'extension').get; ext.call('http://h/a/b.tar.gz')", "gz"},
      {"URL.prototype.toString.call('HTTP://H/x')", "http://h/x"},
      {"let set = Object.getOwnPropertyDescriptor(URL.prototype, 'hash').set; let s = 'http://h/x'; set.call(s, 'y'); s", "http://h/x"},
      {"try { ext.call(5) } catch (e) { e.name + ': ' + e.message }", "TypeError: URL was deleted"},
      {"try { URL.prototype.guessMimeType.call({}) } catch (e) { e.message }", "URL was deleted"},
      {"try { URL.prototype.hostname } catch (e) { e.message }", "URL was deleted"},
      {"try { Object.getOwnPropertyDescriptor(URL.prototype, 'search').set.call(null, 'q') } catch (e) { e.message }",
       "URL was deleted"},
  });
}

TEST(UrlClass, ShapeOfTheClass) {
  scripted_page page("<html><body></body></html>");
  expect_evals(page, {
      {"let d = Object.getOwnPropertyDescriptor(globalThis, 'URL'); [d.writable, d.enumerable, d.configurable].join()",
       "false,false,true"},
      {"[URL.length, URL.fromPath.length, URL.toPath.length, URL.prototype.toString.length].join()", "2,1,1,0"},
      {"try { URL('http://h/') } catch (e) { e.name }", "TypeError"},
      {"URL.prototype.constructor === URL && new URL('x') instanceof URL", "true"},
      {"let f = Object.getOwnPropertyDescriptor(URL, 'fromPath'); [f.writable, f.enumerable, f.configurable].join()",
       "true,false,true"},
      {"let h = Object.getOwnPropertyDescriptor(URL.prototype, 'hash'); [h.enumerable, h.configurable, !!h.set].join()",
       "true,true,true"},
      // every accessor alike, the symbol's included
      {"let t = Object.getOwnPropertyDescriptor(URL.prototype, Symbol.toStringTag); [t.enumerable, t.configurable].join()",
       "true,true"},
      {"let m = Object.getOwnPropertyDescriptor(URL.prototype, 'guessMimeType'); [m.writable, m.enumerable].join()",
       "true,false"},
      {"Object.keys(URL.prototype).join()",
       "host,hostname,href,origin,hash,password,username,pathname,filename,dir,extension,port,protocol,search,searchParams"},
      {"class Mine extends URL { get twice() { return this.hostname + this.hostname } }; new Mine('http://ab/').twice", "abab"},
      {"Object.getPrototypeOf(new Mine('x')) === Mine.prototype", "true"},
  });
}

// A file URL of a path that holds '#' parses back to that path, with no fragment.
TEST(UrlClass, FileUrlsOfPathsWithAHash) {
  scripted_page page("<html><body></body></html>");
  expect_evals(page, {
      {"let f = URL.fromPath('/x/a#b.txt'); [f, new URL(f).hash === '', new URL(f).filename].join()",
       "file:///x/a%23b.txt,true,a%23b.txt"},
      {"URL.toPath(new URL(URL.fromPath('/x/a#b.txt')))", "/x/a#b.txt"},
      {"[URL.fromPath(), URL.toPath(), URL.fromPath('rel/a b')].join('|')", "||rel/a%20b"},
  });
}

// Text that does not parse, as URL and as base, still makes an object that answers every member.
TEST(UrlClass, TextThatDoesNotParse) {
  scripted_page page("<html><body></body></html>");
  page.eval(
      "var members = Object.getOwnPropertyNames(URL.prototype).filter(m => m != 'constructor').concat([Symbol.toStringTag]);"
      "function all(u) { return members.map(m => { let v = u[m]; return typeof v == 'function' ? v.call(u) : v; }); }"
      "function answers(text, base) {"
      "  let u = new URL(text, base), values = all(u);"
      "  return values.every(v => ['string', 'number', 'object'].includes(typeof v)) && typeof URL.toPath(u) == 'string';"
      "}");
  const char* const texts[] = {
      "''", "':'", "'::::'", "'http://['", "'http://]['", "'http://h:99999999999999/'", "'%'", "'%zz%'",
      "'http://@:@/'", "'//'", "'?#?#'", "'\\\\\\\\server'", "'\\0'", "'\\uD800'", "'\\uDFFF\\uD800x'",
      "'\\u00FF\\uFFFF'", "'x'.repeat(100000)", "'http://h/' + '%E2'.repeat(50)", "'file://'", "'home://'",
      "'home://..%2F..%2F'", "'data:'", "'urn:'", "'url:'", "'C:'", "'a:b:c'", "12", "null", "({})", "Symbol.iterator.description",
  };
  for (const char* text : texts)
    for (const char* base : {"undefined", "'http://h/a/'", "'::'", "'\\uD800'", "'%'", "'file:///'", "'data:,x'"}) {
      std::string call = std::string("answers(") + text + ", " + base + ")";
      EXPECT_EQ(page.eval(call.c_str()), "true") << call;
    }
}

// The document's URL as a URL object: the global "location" (a copy made with the context)
// and the Document member.
TEST(UrlClass, LocationOfTheDocument) {
  scripted_page page("<html><body></body></html>", "http://app/dir/page.htm?x=1#sec");
  expect_evals(page, {
      {"location instanceof URL && document.location instanceof URL && location !== document.location", "true"},
      {"[location.pathname, location.search, location.hash, location.filename, location.origin].join()",
       "/dir/page.htm,?x=1,#sec,page.htm,http://app"},
      {"location.hash = ''; [location + '', document.location + '', document.URL].join()",
       "http://app/dir/page.htm?x=1,http://app/dir/page.htm?x=1#sec,http://app/dir/page.htm?x=1#sec"},
  });
}

}  // namespace
