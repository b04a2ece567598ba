// The work of the DOM bindings benchmark, the same text on every side: walking a tree through
// firstChild, nextSibling and parentNode, reading two members of elements, rounds of a listener
// added for one delivery and an event dispatched to it, ranges made and set over the contents of
// nodes, a megabyte of markup set and read back, and rounds of a child appended and removed.
// Each answers a count that the sides compare.
function walk(root) {
  let count = 0;
  let n = root.firstChild;
  while (n) {
    ++count;
    if (n.firstChild) {
      n = n.firstChild;
      continue;
    }
    while (!n.nextSibling) {
      n = n.parentNode;
      if (n === root) return count;
    }
    n = n.nextSibling;
  }
  return count;
}
function reads(elements, count, name, number) {
  let sum = 0;
  for (let i = 0; i < count; ++i) {
    const e = elements[i % elements.length];
    sum += e[name].length + (typeof e[number] === "number");
  }
  return sum;
}
function rounds(target, count, make) {
  let heard = 0;
  const listener = () => { ++heard; };
  for (let i = 0; i < count; ++i) {
    target.addEventListener("ping", listener, { once: true });
    target.dispatchEvent(make());
  }
  return heard;
}
// Two points a range: its start is the node's own first position on every side (the end's
// offset is where the dialects differ).
function ranges(nodes, count, make) {
  let sum = 0;
  for (let i = 0; i < count; ++i) {
    const n = nodes[i % nodes.length];
    const r = make();
    r.selectNodeContents(n);
    sum += (r.startContainer === n) + (r.startOffset === 0);
  }
  return sum;
}
// A box of 10,000 elements outside the page, every fourth an "i" of class "k", made through the
// document's own members (on the first query, untimed); the queries count what "i.k" finds.
function queryBox(document) {
  const box = document.createElement("div");
  for (let i = 0; i < 10000; ++i) {
    const e = document.createElement(i % 2 ? "b" : "i");
    if (i % 4 === 0) e.classList.add("k");
    box.appendChild(e);
  }
  return box;
}
function queries(box, count) {
  let found = 0;
  for (let i = 0; i < count; ++i) found += box.querySelectorAll("i.k").length;
  return found;
}
function toggles(element, count) {
  let on = 0;
  for (let i = 0; i < count; ++i) if (element.classList.toggle("t")) ++on;
  return on;
}
// Every node below the root, in document order, through a node iterator (some dialects give
// the root first: it is not counted).
function iterate(root) {
  const it = root.ownerDocument.createNodeIterator(root);
  let count = 0;
  for (let n = it.nextNode(); n; n = it.nextNode()) if (n !== root) ++count;
  return count;
}
// About a megabyte of markup that every side writes back as it was given: paragraphs with an
// attribute, escaped text and inline elements.
function bigMarkup() {
  const parts = [];
  for (let i = 0; i < 17000; ++i) parts.push('<p class="c">text &amp; more ' + i + ' <b>bold</b> <i>it</i></p>');
  return parts.join("");
}
function markupRound(target, text) {
  target.innerHTML = text;
  return target.innerHTML.length;
}
function appendRemoveRounds(parent, child, count) {
  let inside = 0;
  for (let i = 0; i < count; ++i) {
    parent.appendChild(child);
    inside += child.parentNode === parent;
    parent.removeChild(child);
  }
  return inside;
}
