// The canonical form both sides print a case's result in, evaluated in the document's global
// scope on each side. Each side supplies two primitives first: attributesOf(element), the
// attributes as an object of name and value, and parentOf(node), the parent or null (also for
// a detached subtree, where the dialects' parentNode differs).
function tree(n) {
  if (n === null || n === undefined) return null;
  const kids = [];
  for (let c = n.firstChild; c; c = c.nextSibling) kids.push(tree(c));
  switch (n.nodeType) {
    case 1: {
      const attributes = attributesOf(n);
      const sorted = {};
      for (const name of Object.keys(attributes).sort()) sorted[name] = attributes[name];
      return [n.nodeName.toLowerCase(), sorted, kids];
    }
    case 3: return n.nodeValue;
    case 8: return ["#comment", n.nodeValue];
    case 9: return ["#document", {}, kids];
    case 11: return ["#fragment", {}, kids];
    default: return ["#node" + n.nodeType];
  }
}

// A node as the indexes that lead to it from the body (the dialects differ above it: ours
// implies no head); the body, the elements above it and the document by their names; a node
// outside the body's tree marked, so that a detached node never equals one in the tree.
function path(n) {
  const steps = [];
  for (let node = n, parent = parentOf(node); ; node = parent, parent = parentOf(node)) {
    if (node === document.body) return steps;
    if (!parent) {
      if (node === document || node === document.documentElement) return ["#" + n.nodeName.toLowerCase()];
      steps.unshift("#detached");
      return steps;
    }
    let i = 0;
    for (let c = node.previousSibling; c; c = c.previousSibling) ++i;
    steps.unshift(i);
  }
}

function canon(v) {
  if (v === undefined) return "#undefined";
  if (v === null || (typeof v !== "object" && typeof v !== "function")) return v;
  if (typeof v.nodeType === "number") return ["#node"].concat(path(v));
  if (typeof v.length === "number") return Array.from(v, canon);
  const out = {};
  for (const k of Object.keys(v).sort()) out[k] = canon(v[k]);
  return out;
}

// A case's script as a function body; its answer, or the name of what it threw.
function runCase(body) {
  try {
    return JSON.stringify(canon(new Function(body)()));
  } catch (e) {
    return JSON.stringify(["#throws", e && e.name ? e.name : String(e)]);
  }
}
