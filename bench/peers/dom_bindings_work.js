// The work of the DOM bindings benchmark, the same text on every side: walking a tree through
// firstChild, nextSibling and parentNode, reading two members of elements, and rounds of a
// listener added for one delivery and an event dispatched to it, and ranges made and set over
// the contents of nodes. Each answers a count that the sides compare.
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
