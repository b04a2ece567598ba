// The Range class as scripts see it: its constructor and surface, ends set, moved and read back
// clamped while their nodes are in the document, the nodes it spans, and the character marks
// it puts on, takes off, reads and grows to.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::eval_case;
using script_test::scripted_page;

// Each case in a block of its own, so that its declarations stay its own.
void expect_block_evals(scripted_page& page, std::initializer_list<eval_case> cases) {
  // The braces scope const and class declarations to a row, so r can be declared again in the
  // next. Changes to the document are not undone, so marks and moved nodes carry over.
  for (const eval_case& c : cases)
    EXPECT_EQ(page.eval((std::string("{") + c.source + "}").c_str()), c.expected) << c.source;
}

// Offsets in the rows count from here: body holds p, q and d as children 0, 1 and 2, and d holds
// three children of its own. The two paragraphs hold texts of different length, "abc" and "abcd",
// so clamped offsets tell them apart.
const char* range_markup =
    "<html><body><p id=p>abc</p><p id=q>abcd</p><div id=d><b>x</b>y<i>z</i></div></body></html>";

// The ends helper prints container, offset, container, offset and collapsed, so one string checks
// a whole range. The caught helper turns an exception into its name and message, which lets a row
// expect a refusal without failing the evaluation.
const char* range_prelude =
    "var p = document.getElementById('p'), t = p.firstChild, q = document.getElementById('q'),"
    "  u = q.firstChild, d = document.getElementById('d');"
    "function ends(r) { return [r.startContainer === null ? 'null' : r.startContainer.nodeName, r.startOffset,"
    "  r.endContainer === null ? 'null' : r.endContainer.nodeName, r.endOffset, r.collapsed].join(); }"
    "function over(node) { const r = new Range(); r.selectNodeContents(node); return r; }"
    "function caught(f) { try { return f(); } catch (e) { return e.name + ': ' + e.message; } }";

TEST(RangeClass, SurfaceAndConstruction) {
  scripted_page page(range_markup);
  page.eval(range_prelude);
  // A new range reads as document, 0 at both ends and still is not collapsed, so equal readings do
  // not prove a collapsed range. An argument that is no array leaves its end at that default,
  // which ends() shows as "html,0".
  expect_block_evals(page, {
      {"Object.prototype.toString.call(new Range())", "[object Range]"},
      {"Range.length + ' ' + Object.getOwnPropertyNames(Range.prototype).length", "2 26"},
      {"Object.getOwnPropertyDescriptor(Range.prototype, 'collapsed').enumerable", "true"},
      {"Object.getOwnPropertyDescriptor(Range.prototype, 'applyMark').enumerable", "false"},
      {"Object.getOwnPropertyDescriptor(globalThis, 'Range').writable", "false"},
      {"caught(() => Range())", "TypeError: must be called with new"},
      {"const r = new Range(); [r.startContainer === document, r.startOffset, r.endContainer === document,"
       " r.endOffset, document.firstChild === document.lastChild].join()",
       "true,0,true,0,true"},
      {"ends(new Range([t, 1], [u, 2]))", "#text,1,#text,2,false"},
      {"ends(new Range([t, 1], 'not an array'))", "#text,1,html,0,false"},
      {"caught(() => new Range([{}, 0]))", "TypeError: Node was deleted"},
      {"caught(() => new Range([t, Symbol()]))", "TypeError: int expected"},
      {"class Mine extends Range {}; const m = new Mine(); (m instanceof Mine) + ' ' + m.collapsed", "true false"},
      {"caught(() => Range.prototype.startOffset)", "TypeError: Range expected"},
  });
}

// Each row one behaviour of the ends; offsets read back clamped, as stored otherwise.
TEST(RangeClass, EndsAndTheirReadings) {
  scripted_page page(range_markup);
  page.eval(range_prelude);
  // A text or element end reads back no further than its last index: 99 in "abc" gives 2, and -5
  // gives 0. The stored number is kept, so the same 99 reads as 99 once the text node has left the
  // document. Rows that remove t put it back, since later rows need it. A null node clears an end
  // through setStart but is refused by setStartBefore, which leaves the range as it was. Calling
  // collapse() or collapse(false) goes to the start, and collapse(true) to the end.
  expect_block_evals(page, {
      {"ends(over(t))", "#text,0,#text,2,false"},
      {"ends(over(document.createTextNode('')))", "#text,0,#text,0,true"},
      {"ends(over(d))", "div,0,div,2,false"},
      {"const r = new Range(); [r.setStart(t, 99), r.startOffset, r.start[0] === t, r.start[1]].join()", "true,2,true,2"},
      {"const r = new Range(); r.setStart(t, -5); r.startOffset", "0"},
      {"const r = new Range(); [NaN, Infinity, -Infinity, 1e300].map((x) => (r.setStart(t, x), r.startOffset)).join()", "0,0,0,0"},
      {"const r = new Range(); r.setStart(t, 2 ** 31); r.startOffset", "0"},
      {"const r = over(t); t.remove(); const a = [r.startOffset, r.endOffset].join(); p.appendChild(t); a", "0,2"},
      {"const r = new Range(); r.setStart(t, 99); t.remove(); const a = r.startOffset; p.appendChild(t); a", "99"},
      {"const r = over(t); [r.setStartBefore(null), ends(r)].join(' ')", "false #text,0,#text,2,false"},
      {"const r = over(t); [r.setStart(null), ends(r)].join(' ')", "true null,0,#text,2,false"},
      {"const r = over(t); [r.setStart(t), r.startOffset].join()", "true,0"},
      {"const r = over(t); caught(() => r.setEnd(t, Symbol()))", "TypeError: int expected"},
      {"const r = over(t); caught(() => r.setEnd({}, 1))", "TypeError: Node was deleted"},
      {"const r = new Range(); r.setStartBefore(q); r.setEndAfter(q); ends(r)", "body,1,body,1,false"},
      {"const r = new Range(); r.selectNode(q); ends(r)", "body,1,body,1,false"},
      {"const r = new Range(); r.setStartAfter(p); r.setEndBefore(d); ends(r)", "body,0,body,2,false"},
      {"const r = new Range([t, 1], [t, 2]); r.collapse(); ends(r)", "#text,1,#text,1,true"},
      {"const r = new Range([t, 1], [t, 2]); r.collapse(false); ends(r)", "#text,1,#text,1,true"},
      {"const r = new Range([t, 1], [t, 2]); r.collapse(true); ends(r)", "#text,2,#text,2,true"},
      {"const r = over(t), c = r.cloneRange(); r.collapse(); [c !== r, ends(c)].join(' ')", "true #text,0,#text,2,false"},
      {"over(t).commonAncestorContainer === p", "true"},
      {"new Range([t, 0], [u, 0]).commonAncestorContainer.tag", "body"},
      {"const r = new Range(); r.setStart(null); r.commonAncestorContainer", "null"},
      // Walked below the common ancestor, which for one node is its parent.
      {"over(d).nodes().map((n) => n.nodeName).join()", "div,b,#text,#text,i,#text"},
      {"new Range([t, 1], [u, 1]).nodes().map((n) => n.nodeName).join()", "p,#text,p,#text"},
      {"const r = new Range(); r.setStart(null); r.nodes().length", "0"},
      // Ends stored far past their nodes still order against every node of the walk.
      {"[new Range([t, 2 ** 31 - 1], [t, 0]).nodes().length, new Range([t, 1 - 2 ** 31], [u, 2 ** 31 - 1]).nodes().length].join()",
       "0,4"},
  });
}

// Marks belong to the characters, not to the range that set them: a second range over the same
// text reads them, even an empty one placed at a marked character. The rows thus form a sequence
// in which t keeps x from the first row and u gathers and loses names as the table goes on.
TEST(RangeClass, CharacterMarks) {
  scripted_page page(range_markup);
  page.eval(range_prelude);
  // Applying a name twice lists it once, and after eight names a ninth is not added. Calling
  // clearHighlight() with no argument, or clearMark with a number, empties the set. The mark 'run'
  // set from 1 to 3 covers "bc" of "abcd", so setToMark grows an empty range at 1 to exactly those
  // ends, while one at 0 finds no such mark, returns an empty string and stays put. Ends given in
  // reverse still mark the text between them. With its text out of the document, or on a receiver
  // that is no Range, these methods return false or empty results instead of throwing.
  expect_block_evals(page, {
      {"const r = over(t); [r.applyMark('x'), r.applyMark('x'), r.marks()].join()", "true,true,x"},
      {"const r = new Range([t, 0], [t, 0]); r.marks().join()", "x"},
      {"const r = over(u); r.applyMark(['a']); r.highlight('b'); r.marks().sort().join()", "a,b"},
      {"const r = over(u); r.clearMark('a'); r.marks().join()", "b"},
      {"const r = over(u); [r.clearHighlight(), r.marks().length].join()", "true,0"},
      {"const names = ['m1', 'm2', 'm3', 'm4', 'm5', 'm6', 'm7', 'm8'], r = over(u); r.applyMark(names);"
       " r.applyMark('m9'); [r.marks().length, r.marks().includes('m9')].join()",
       "8,false"},
      {"const r = over(u); [r.clearMark(5), r.marks().length].join()", "true,0"},
      {"caught(() => over(u).applyMark(5))", "TypeError: Array expected"},
      {"caught(() => over(u).applyMark())", "TypeError: Array expected"},
      {"caught(() => over(u).applyMark({length: Symbol()}))", "TypeError: Array expected"},
      {"caught(() => over(u).applyMark(Object.assign([], {length: 1}).fill('k')))", "true"},
      // A huge length is read no further than the names a mark set could ever hold.
      {"const names = []; names.length = 2 ** 31 - 1; names[0] = 'huge'; const r = over(u);"
       " [r.applyMark(names), r.marks().includes('huge'), r.clearMark(names), r.marks().includes('huge')].join()",
       "true,true,true,false"},
      {"const r = new Range([u, 1], [u, 3]); r.applyMark('run'); const s = new Range([u, 1], [u, 1]);"
       " [s.setToMark('run'), s.startOffset, s.endOffset].join()",
       "bc,1,3"},
      {"const s = new Range([u, 0], [u, 0]); [JSON.stringify(s.setToMark('run')), ends(s)].join(' ')", "\"\" #text,0,#text,0,true"},
      {"new Range([u, 1], [u, 1]).setToMark()", ""},
      {"const r = new Range([u, 3], [u, 0]); r.applyMark('back'); over(u).marks().includes('back')", "true"},
      {"const r = over(t); t.remove(); const a = [r.applyMark('x'), r.marks().length, r.setToMark('x')]; p.appendChild(t);"
       " a.join()",
       "false,0,"},
      {"[Range.prototype.applyMark.call({}, 'x'), Range.prototype.clearMark.call(null), "
       " Range.prototype.marks.call(1).length, JSON.stringify(Range.prototype.setToMark.call({}, 'x'))].join()",
       "false,false,0,\"\""},
  });
}

}  // namespace
