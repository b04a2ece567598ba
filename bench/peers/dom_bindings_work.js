// The work of the DOM bindings benchmark, the same text on every side: walking a tree through
// firstChild, nextSibling and parentNode, reading two members of elements, rounds of a listener
// added for one delivery and an event dispatched to it, a megabyte of markup set and read back,
// and rounds of a child appended and removed. Each answers a count that the sides compare.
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
