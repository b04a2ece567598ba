// The Tokenizer class over the text of a page's elements: which scanner each MIME type gets,
// the kind names of both scanners, token ranges, islands of style and script inside markup,
// marks cleared from the text read, and a walk that a script's edits cannot lead astray.
#include "xdomjs/modules/tokenizer_class.h"

#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

// code holds text ready to scan, mixed is empty and filled by each case, and parts spreads its
// words over three text nodes, "a b", "c" and "e", to test a walk that crosses nodes.
const char* tokenized_page =
    "<html><body><pre id=code>x = 1, y</pre><pre id=mixed></pre><div id=parts><span>a b<i>c</i></span><u>e</u></div>"
    "</body></html>";

// Every token of the element as kind:value until the end.
const char* tokenizing_prelude =
    "var code = document.getElementById('code'), mixed = document.getElementById('mixed');"
    "function tokens(t) { let out = []; for (let k; (k = t.nextToken()) !== null && out.length < 100;)"
    " out.push(k + ':' + t.tokenValue.trim()); return out.join(' '); }"
    "function over(text, mime) { mixed.textContent = text; return tokens(new Tokenizer(mixed, mime)); }";

TEST(TokenizerClass, ScannersByMimeType) {
  scripted_page page(tokenized_page);
  // The prelude's var and function declarations become globals, so later evaluations on this page
  // share code, mixed, tokens and over. tokens trims the values and stops at 100 tokens, so a
  // scanner that never ends fails the comparison instead of hanging.
  page.eval(tokenizing_prelude);
  struct {
    const char* mime;
    const char* first;
  } cases[] = {
      {"text/html", "text"},     {"text/htm", "text"},          {"text/svg", "text"},
      {"text/xml", "text"},      {"text/xml+svg", "text"},      {"text/svg+xml", "unknown"},
      {"text/css", "unknown"},   {"text/plain", "unknown"},     {"application/json", "unknown"},
      {"foo/json", "unknown"},   {"module/javascript", "unknown"}, {"application/x-any", "unknown"},
      {"image/png", "TypeError: not supported mime type"}, {"", "TypeError: not supported mime type"},
  };
  // One text tells the scanners apart by their first token: markup reports the empty text before
  // the tag, while the code scanner reports "<" as unknown. By that measure "text/xml+svg" is
  // markup but "text/svg+xml" is code.
  page.eval("mixed.textContent = '<b>'");
  for (const auto& c : cases)
    EXPECT_EQ(page.eval((std::string("new Tokenizer(mixed, '") + c.mime + "').nextToken()").c_str()), c.first) << c.mime;
}

TEST(TokenizerClass, KindNames) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // Kinds without a value leave the colon bare, as the comma in "x = 1, y" does with "unknown:".
  // Before the first token t.element joins as an empty string. A scanner cannot be pushed over its
  // own kind, pop with nothing pushed returns the tokenizer still usable, and push on a foreign
  // object answers false rather than throwing.
  script_test::expect_evals(
      page,
      {
          {"tokens(new Tokenizer(code, 'text/javascript'))", "name:x operator:= number:1 unknown: name:y"},
          {"let t = new Tokenizer(code, 'text/javascript'); [t.element, t.nextToken(), t.tokenValue, t.element === code].join()",
           ",name,x,true"},
          {"over(\"'s' 10px /*c*/ (a-b) 0x1F \\\"cut\\n\", 'text/css')",
           "string:s number-unit:10px comment: opening-paren: name:a-b closing-paren: number:0x1F error:cut"},
          {"over('<!DOCTYPE html><!--c--><a href=x>t</a><br/><?pi?><![CDATA[d]]>', 'text/html')",
           "text: doc-type:html comment:c tag-start: tag-attr:x tag-head-end: text:t tag-end: tag-start: tag-empty-end:"
           " pi:pi cdata:d"},
          {"let m = new Tokenizer(mixed, 'text/html'); mixed.textContent = '<a href=x>';"
           " m.nextToken(); m.nextToken(); [m.nextToken(), m.markupTag, m.markupAttributeName, m.markupAttributeValue].join()",
           "tag-attr,a,href,x"},
          {"let s = new Tokenizer(code, 'text/css'); s.nextToken(); [s.markupTag, s.markupAttributeName].join('|')", "|"},
          {"[Tokenizer.elementType('div').length, Tokenizer.elementType('div').every(Number.isInteger),"
           " Tokenizer.elementType('div').join() != '0,0,0', Tokenizer.elementType('made-up-tag').join()].join(' ')",
           "3 true true 0,0,0"},
          {"try { new Tokenizer() } catch (e) { e.message }", "not a DOM element"},
          {"try { new Tokenizer(null, 'text/css') } catch (e) { e.message }", "not a DOM element"},
          {"try { new Tokenizer(5, 'text/css') } catch (e) { e.message }", "Element expected"},
          {"try { Tokenizer(code, 'text/css') } catch (e) { e.name }", "TypeError"},
          {"try { new Tokenizer(code, 'text/css').push('text/css') } catch (e) { e.message }", "already is a code tokenizer"},
          {"try { new Tokenizer(code, 'text/xml').push('text/svg') } catch (e) { e.message }", "already is a markup tokenizer"},
          {"let p = new Tokenizer(code, 'text/css'); p.pop() === p && p.nextToken()", "name"},
          {"Tokenizer.prototype.push.call({}, 'text/css')", "false"},
          {"Object.prototype.toString.call(new Tokenizer(code, 'text/css'))", "[object Tokenizer]"},
      });
}

TEST(TokenizerClass, TheRangeFollowsLaterTokens) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // The range is fetched once and kept in r, and later rows read it without fetching it again. In
  // "x = 1, y" the tokens x, = and 1 lie at 0 to 1, 2 to 3 and 4 to 5, and r moves along with
  // them.
  script_test::expect_evals(
      page, {
                {"var t = new Tokenizer(code, 'text/javascript'); t.nextToken(); var r = t.tokenRange;"
                 "[r.startContainer === code.firstChild, r.startOffset, r.endOffset].join()",
                 "true,0,1"},
                {"t.nextToken(); [r.startOffset, r.endOffset, t.tokenRange.startOffset].join()", "2,3,2"},
                {"t.nextToken(); [r.startOffset, r.endOffset].join()", "4,5"},
            });
}

// A style sheet and a script inside markup: each island is read by the code scanner up to
// its end tag, then markup goes on.
TEST(TokenizerClass, IslandsOfStyleAndScript) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // The script drives the switch: it remembers the tag name at tag-start and pushes the code
  // scanner only at tag-head-end, when the attributes are behind it. The end text stops the island
  // without being used up, so after pop the markup scanner reads the same "</style>" and reports
  // tag-end. Without the pop, markup would not resume.
  EXPECT_EQ(page.eval("mixed.textContent = '<p>a</p><style>p { color: red }</style><script>let x = 1;</script><i>';"
                      "let t = new Tokenizer(mixed, 'text/html'), out = [], tag = '';"
                      "for (let k; (k = t.nextToken()) !== null && out.length < 100;) {"
                      "  out.push(k + ':' + t.tokenValue.trim());"
                      "  if (k == 'tag-start') tag = t.markupTag;"
                      "  if (k == 'tag-head-end' && (tag == 'style' || tag == 'script'))"
                      "    t.push(tag == 'style' ? 'text/css' : 'text/javascript', '</' + tag + '>');"
                      "  if (k == 'island-end') t.pop();"
                      "}"
                      "out.join(' ')"),
            "text: tag-start: tag-head-end: text:a tag-end: tag-start: tag-head-end: name:p operator:{ name:color operator::"
            " name:red operator:} island-end: tag-end: tag-start: tag-head-end: name:let name:x operator:= number:1"
            " operator:; island-end: tag-end: tag-start: tag-head-end:");
}

// Markup pushed over code with an island end text ends there, as code does, rather than
// reading the end's mark as text for ever.
TEST(TokenizerClass, AMarkupIslandEndsAtItsEndText) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // The opening backtick is the third token, an unknown with no value, and the length test limits
  // the push to it. After pop the code scanner meets the closing backtick as the ninth token,
  // again unknown; without the length test that one would open a second island. The limit of 40
  // ends the loop if the island never does.
  EXPECT_EQ(page.eval("mixed.textContent = 'a = `<b>x</b>` + 1';"
                      "let t = new Tokenizer(mixed, 'text/javascript'), out = [];"
                      "for (let k; (k = t.nextToken()) !== null && out.length < 40;) {"
                      "  out.push(k + ':' + t.tokenValue.trim());"
                      "  if (k == 'unknown' && t.tokenValue == '' && out.length == 3) t.push('text/html', '`');"
                      "  if (k == 'island-end') { t.pop(); }"
                      "}"
                      "out.join(' ')"),
            "name:a operator:= unknown: tag-start: tag-head-end: text:x tag-end: island-end: unknown: operator:+ number:1");
}

TEST(TokenizerClass, MarksOfTheTextReadAreCleared) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // The second row is evaluated from left to right, which separates the two moments: after the
  // tokenizer is made the mark is still there, and after the first token, x, it is gone. So
  // reading clears marks, not construction.
  script_test::expect_evals(page, {
                                      {"var r = new Range([code.firstChild, 0], [code.firstChild, 3]);"
                                       "[r.applyMark('kw'), r.marks().join()].join()",
                                       "true,kw"},
                                      {"let t = new Tokenizer(code, 'text/css'); r.marks().join() + '|' + t.nextToken()"
                                       " + '|' + r.marks().join()",
                                       "kw|name|"},
                                  });
}

// Nodes taken out between tokens: the text already read is finished, and the walk ends there
// rather than going on through the part that left the element.
TEST(TokenizerClass, ARemovedNodeEndsTheWalk) {
  scripted_page page(tokenized_page);
  page.eval(tokenizing_prelude);
  // t is made in the first row but not advanced; a second tokenizer shows the full walk, across
  // all three text nodes. When the span is removed after "a", t still gives "b" from the same text
  // node, then ends without reaching "c" or the "e" that stayed in parts. In the last row no
  // script variable holds the old nodes, yet "b" is still read, and the new text "z" is not picked
  // up.
  script_test::expect_evals(
      page, {
                {"var parts = document.getElementById('parts'), t = new Tokenizer(parts, 'text/plain');"
                 "tokens(new Tokenizer(parts, 'text/plain'))",
                 "name:a name:b name:c name:e"},
                // The script keeps the span, and with it the rest of its text, alive.
                {"var kept = parts.firstChild; let first = t.nextToken() + t.tokenValue; kept.remove();"
                 " first + ' ' + tokens(t)",
                 "namea name:b"},
                {"parts.innerHTML = '<span>a b<i>c</i></span><u>e</u>'; let again = new Tokenizer(parts, 'text/plain');"
                 " again.nextToken(); parts.textContent = 'z'; tokens(again)",
                 "name:b"},
            });
}

}  // namespace
