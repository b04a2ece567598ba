// Fails the build when two sources of one folder of a unity-built target could clash once they
// share a translation unit, whatever batch they fall into: a name that both declare for
// themselves at namespace scope (in an anonymous namespace, static, const, a type or alias
// defined in the file), a name that one brings in with a using-directive and another declares,
// a call in a later file that a using-directive of an earlier one gives another overload to
// choose from, or a macro that a source leaves defined.
// A target given root folders batches all its sources below each as those of one folder.
// usage: node unity_check.mjs <stamp> <include folder>... -- <target>=<file listing its sources>[=<root>...]...
import { existsSync, readFileSync, writeFileSync, readdirSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

const args = process.argv.slice(2);
const split = args.indexOf('--');
const [stamp, ...includeFolders] = args.slice(0, split);
const targets = args.slice(split + 1).map((arg) => {
  const [name, list, ...roots] = arg.split('=');
  const sources = readFileSync(list, 'utf8').split(/[;\n]/).filter(Boolean);
  return { name, sources, roots };
});

// The tokens of a source without comments, literal contents or preprocessor lines, the headers
// it includes by quoted name, and the macros it defines and does not undefine.
const rawString = /(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(/y;
const quotedStart = /(?:u8|u|U|L)?(["'])/y;
const word = /[A-Za-z_]\w*/y;
const number = /\.?\d(?:[eEpP][+-]|[\w.'])*/y;
const matchAt = (pattern, text, i) => {
  pattern.lastIndex = i;
  return pattern.exec(text);
};

function tokenize(text) {
  const tokens = [];
  const defined = new Map();
  const includes = [];
  let i = 0, line = 1, lineStart = true;
  const advance = (to) => {
    for (; i < to; i++) if (text[i] === '\n') line++;
  };
  while (i < text.length) {
    const c = text[i];
    if (c === '\n') { line++; i++; lineStart = true; continue; }
    if (c === ' ' || c === '\t' || c === '\r' || c === '\f' || c === '\v') { i++; continue; }
    if (c === '/' && text[i + 1] === '/') { while (i < text.length && text[i] !== '\n') i++; continue; }
    if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      advance(end < 0 ? text.length : end + 2);
      continue;
    }
    if (c === '#' && lineStart) {
      const start = i, startLine = line;
      while (i < text.length && text[i] !== '\n') {
        if (text[i] === '\\' && text[i + 1] === '\n') line++, i++;
        i++;
      }
      const directive = text.slice(start, i);
      const included = directive.match(/^#\s*include\s*"([^"]+)"/);
      if (included) includes.push(included[1]);
      const m = directive.match(/^#\s*(define|undef)\s+([A-Za-z_]\w*)/);
      if (m && m[1] === 'define') defined.set(m[2], startLine);
      if (m && m[1] === 'undef') defined.delete(m[2]);
      continue;
    }
    lineStart = false;
    const raw = matchAt(rawString, text, i);
    if (raw) {
      const close = text.indexOf(')' + raw[1] + '"', i + raw[0].length);
      tokens.push({ t: '""', line });
      advance(close < 0 ? text.length : close + raw[1].length + 2);
      continue;
    }
    const quoted = matchAt(quotedStart, text, i);
    if (quoted) {
      let k = i + quoted[0].length;
      while (k < text.length && text[k] !== quoted[1] && text[k] !== '\n') k += text[k] === '\\' ? 2 : 1;
      tokens.push({ t: '""', line });
      i = k + 1;
      continue;
    }
    const name = matchAt(word, text, i);
    if (name) {
      tokens.push({ t: name[0], line, id: true });
      i += name[0].length;
      continue;
    }
    const digits = matchAt(number, text, i);
    if (digits) {
      tokens.push({ t: '0', line });
      i += digits[0].length;
      continue;
    }
    const two = text.slice(i, i + 2);
    if (two === '::' || two === '->') {
      tokens.push({ t: two, line });
      i += 2;
      continue;
    }
    tokens.push({ t: c, line });
    i++;
  }
  return { tokens, includes, macros: [...defined].map(([name, line]) => ({ name, line })) };
}

const typeKeys = new Set(['class', 'struct', 'union', 'enum']);
// words that end up before a declarator's parenthesis without naming anything
const keywords = new Set(['void', 'bool', 'char', 'int', 'long', 'short', 'unsigned', 'signed', 'float', 'double',
  'auto', 'const', 'volatile', 'return', 'sizeof', 'alignof', 'if', 'while', 'for', 'switch', 'new', 'delete']);
const declaratorEnds = new Set(['(', '=', '[', '{', ';', ',']);
// keywords whose parenthesised operand is no declarator
const withOperand = new Set(['decltype', 'alignas', '__attribute__', '__declspec', 'noexcept', 'requires']);

// Skips a balanced group that opens at tokens[k] and answers the index after it.
function skipGroup(tokens, k, open, close) {
  let depth = 0;
  for (; k < tokens.length; k++) {
    if (tokens[k].t === open) depth++;
    else if (tokens[k].t === close && --depth === 0) return k + 1;
  }
  return k;
}

// The names of the declarators after the first in a list ("int a = 1, *b, c[2]"): each is the
// name before the first of "(", "=", "[", "{", ";" or "," after a comma outside brackets.
function laterDeclarators(s) {
  const names = [];
  let depth = 0;
  for (let j = 0; j < s.length; j++) {
    const t = s[j].t;
    if (t === '(' || t === '[' || t === '<') depth++;
    else if ((t === ')' || t === ']' || t === '>') && depth > 0) depth--;
    if (t !== ',' || depth > 0) continue;
    let e = j + 1;
    while (e < s.length && !declaratorEnds.has(s[e].t)) e++;
    if (s[e - 1]?.id && e - 1 > j) names.push(s[e - 1]);
  }
  return names;
}

// What one statement at namespace scope declares: its name, whether the name is the file's
// own (no other source may define it), and the using-directive it may be.
function declaration(stmt, anonymous, hasBody) {
  let k = 0;
  for (;;) {
    if (stmt[k]?.t === 'template' && stmt[k + 1]?.t === '<') k = skipGroup(stmt, k + 1, '<', '>');
    else if (stmt[k]?.t === '[' && stmt[k + 1]?.t === '[') k = skipGroup(stmt, k, '[', ']');
    else break;
  }
  const s = stmt.slice(k);
  const first = s[0]?.t;
  if (!first) return {};
  // macro calls such as TEST(...) and INSTANTIATE_TEST_SUITE_P(...)
  if (/^[A-Z][A-Z0-9_]*$/.test(first) && s[1]?.t === '(') return {};
  if (first === 'static_assert' || (first === 'extern' && s[1]?.t === '""')) return {};
  if (first === 'using') {
    if (s[1]?.t === 'namespace') return { directive: s.slice(2).map((x) => x.t).join('') };
    if (s[1]?.id && s[2]?.t === '=') return { name: s[1], local: true, alias: s.slice(3).map((x) => x.t).join(' ') };
    // a using-declaration brings one name in; the same one may be brought in again
    const last = s[s.length - 1];
    return last?.id ? { name: last, local: true, alias: 'using ' + s.slice(1).map((x) => x.t).join('').replace(/^::/, '') } : {};
  }
  if (first === 'namespace' && s[1]?.id && s[2]?.t === '=')  // an alias
    return { name: s[1], local: true, alias: 'namespace ' + s.slice(3).map((x) => x.t).join(' ') };
  if (first === 'typedef') {
    const names = s.filter((x) => x.id);
    return { name: names[names.length - 1], local: true };
  }
  const specifiers = new Set();
  let angle = 0;
  for (let j = 0; j < s.length; j++) {
    const t = s[j].t;
    if (withOperand.has(t) && s[j + 1]?.t === '(') {
      j = skipGroup(s, j + 1, '(', ')') - 1;
      continue;
    }
    if (typeKeys.has(t) && angle === 0) {
      let m = j + 1;
      if (t === 'enum' && (s[m]?.t === 'class' || s[m]?.t === 'struct')) m++;
      while (s[m]?.t === '[' && s[m + 1]?.t === '[') m = skipGroup(s, m, '[', ']');
      const named = s[m]?.id && s[m + 1]?.t !== '::' ? s[m] : null;
      const after = s[named ? m + 1 : m]?.t;
      if (hasBody && (after === undefined || after === ':' || after === 'final')) {
        const unscoped = t === 'enum' && s[j + 1]?.t !== 'class' && s[j + 1]?.t !== 'struct';
        return { name: named, local: true, unscopedEnum: unscoped };
      }
      if (after === undefined) return {};  // a forward declaration
      j = named ? m : m - 1;  // an elaborated type: the declarator follows
      continue;
    }
    if (t === '<') angle++;
    else if (t === '>' && angle > 0) angle--;
    if (angle > 0) continue;
    if (s[j].id) specifiers.add(t);
    const last = j === s.length - 1;
    if (!declaratorEnds.has(t) && !last) continue;
    const name = declaratorEnds.has(t) ? s[j - 1] : s[j];
    if (!name?.id || keywords.has(name.t) || specifiers.has('operator')) return {};
    const qualified = s[j - 2]?.t === '::' && declaratorEnds.has(t);
    const isFunction = t === '(' && hasBody;
    const ownLinkage = specifiers.has('static') ||
      (!isFunction && (specifiers.has('const') || specifiers.has('constexpr')) &&
       !specifiers.has('extern') && !specifiers.has('inline'));
    const variable = !isFunction && !(t === '(' && !hasBody);
    return { name, local: !qualified && (anonymous || ownLinkage), qualified, variable, function: t === '(',
             more: variable ? laterDeclarators(s.slice(j)) : [] };
  }
  return {};
}

// The names a file calls unqualified inside bodies, each with the namespaces it is called in
// (and the first line there): the calls that a using-directive of an earlier file of the batch
// can give another overload.
const beforeNoCall = new Set(['::', '.', '->', '~', 'operator']);
function unqualifiedCalls(tokens) {
  const calls = new Map();
  const scopes = [];  // the names of a namespace, or null for any other brace
  let bodies = 0;
  for (let i = 0; i < tokens.length; i++) {
    const tok = tokens[i];
    if (tok.t === '{') {
      let k = i - 1;
      while (k >= 0 && ((tokens[k].id && tokens[k].t !== 'namespace') || tokens[k].t === '::')) k--;
      if (bodies === 0 && tokens[k]?.t === 'namespace') scopes.push(tokens.slice(k + 1, i).filter((x) => x.id).map((x) => x.t));
      else if (bodies === 0 && tokens[i - 1]?.t === '""' && tokens[i - 2]?.t === 'extern') scopes.push([]);
      else scopes.push(null), bodies++;
      continue;
    }
    if (tok.t === '}') {
      if (scopes.pop() === null) bodies--;
      continue;
    }
    if (bodies === 0 || !tok.id || tokens[i + 1]?.t !== '(' || beforeNoCall.has(tokens[i - 1]?.t)) continue;
    const ns = scopes.filter(Boolean).flat().join('::');
    if (!calls.has(tok.t)) calls.set(tok.t, new Map());
    if (!calls.get(tok.t).has(ns)) calls.get(tok.t).set(ns, tok.line);
  }
  return calls;
}

// Walks a file's braces: namespaces and linkage blocks hold declarations; every other brace is
// the body of the statement before it. Answers the file's own names, its using-directives, and
// every name it declares by namespace (for the headers that using-directives name).
function scan(path) {
  const { tokens, includes, macros } = tokenize(readFileSync(path, 'utf8'));
  const result = { path, own: [], directives: [], byNamespace: new Map(), macros, includes, calls: unqualifiedCalls(tokens) };
  const scopes = [];  // {names: [...], anonymous}
  let stmt = [], tail = false;
  const namespacePath = () => scopes.flatMap((x) => x.names).join('::');
  const declare = (name, local, alias, isFunction = false) => {
    const key = namespacePath();
    if (!result.byNamespace.has(key)) result.byNamespace.set(key, new Map());
    result.byNamespace.get(key).set(name.t, { alias, isFunction });
    const anonymous = scopes.some((x) => x.anonymous);
    if (local) result.own.push({ name: name.t, line: name.line, alias, ns: key, anonymous });
  };
  let listed = null;  // a variable whose braced initialiser may be followed by more declarators
  const record = (hasBody) => {
    if (tail) {
      if (listed && stmt[0]?.t === ',') for (const n of laterDeclarators(stmt)) declare(n, listed.local);
      return {};
    }
    if (stmt.length === 0) return {};
    const d = declaration(stmt, scopes.some((x) => x.anonymous), hasBody);
    if (d.directive) result.directives.push({ ns: d.directive, line: stmt[0].line, scope: namespacePath() });
    if (d.name && !d.qualified) {
      declare(d.name, d.local, d.alias, d.function);
      for (const n of d.more ?? []) declare(n, d.local);
    }
    listed = d.variable && !d.qualified ? d : null;
    return d;
  };
  for (let i = 0; i < tokens.length; i++) {
    const tok = tokens[i];
    if (tok.t === '}') { scopes.pop(); stmt = []; tail = false; continue; }
    if (tok.t === ';') { record(false); stmt = []; tail = false; continue; }
    if (tok.t !== '{') { stmt.push(tok); continue; }
    const head = stmt[0]?.t === 'inline' ? stmt.slice(1) : stmt;
    if (!tail && head[0]?.t === 'namespace' && head.every((x, k) => k === 0 || x.id || x.t === '::')) {
      const names = head.slice(1).filter((x) => x.id).map((x) => x.t);
      scopes.push({ names, anonymous: names.length === 0 });
      stmt = [];
      continue;
    }
    if (!tail && stmt.length === 2 && stmt[0].t === 'extern' && stmt[1].t === '""') {
      scopes.push({ names: [] });
      stmt = [];
      continue;
    }
    const end = skipGroup(tokens, i, '{', '}');
    const open = i;
    i = end - 1;
    // braces of member initialisers come before a constructor's body
    const prev = stmt[stmt.length - 1];
    if (prev?.id && stmt.some((x, k) => x.t === ':' && stmt[k - 1]?.t === ')')) {
      stmt.push({ t: '{}', line: tok.line });
      continue;
    }
    const d = record(true);
    if (d.unscopedEnum) {
      // enumerators of an unscoped enumeration are names of the enclosing namespace
      const body = tokens.slice(open + 1, end - 1);
      let expectName = true;
      for (let k = 0; k < body.length; k++) {
        if (body[k].t === '(' || body[k].t === '{') { k = skipGroup(body, k, body[k].t, body[k].t === '(' ? ')' : '}') - 1; continue; }
        if (body[k].t === ',') { expectName = true; continue; }
        if (expectName && body[k].id) declare(body[k], true);
        expectName = false;
      }
    }
    // a function's body ends its statement; a class, enumeration or initialiser runs to ';'
    const paren = stmt.findIndex((x) => x.t === '(');
    const before = paren < 0 ? [] : stmt.slice(0, paren);
    const functionLike = paren >= 0 && !before.some((x) => x.t === '=' || typeKeys.has(x.t));
    if (!tail) tail = !functionLike;
    stmt = [];
  }
  return result;
}

// Headers are read once, when a source includes them or a using-directive names their namespace.
const headerCache = new Map();
function header(path) {
  if (!headerCache.has(path)) headerCache.set(path, scan(path));
  return headerCache.get(path);
}
let allHeaders = null;
function headersOf(namespace) {
  if (!allHeaders) {
    allHeaders = [];
    // A build tree inside the source root is not the project's, and its files come and go while
    // the build runs: entries are taken by their own type, never looked up again.
    const walk = (dir) => {
      const entries = readdirSync(dir, { withFileTypes: true });
      if (entries.some((entry) => entry.name === 'CMakeCache.txt')) return;
      for (const entry of entries) {
        const full = join(dir, entry.name);
        if (entry.isDirectory()) {
          if (entry.name !== '.git') walk(full);
        } else if (entry.name.endsWith('.h')) allHeaders.push(full);
      }
    };
    for (const folder of includeFolders) walk(folder);
  }
  return allHeaders.map(header).filter((h) => [...h.byNamespace.keys()].some((k) => k === namespace || k.endsWith('::' + namespace)));
}

// Where an include of a file in the folder finds its header (undefined outside the project),
// asked once per folder and name: every source of a folder reaches mostly the same headers.
const resolved = new Map();
function resolveInclude(folder, name) {
  const key = folder + '\0' + name;
  if (!resolved.has(key)) resolved.set(key, [folder, ...includeFolders].map((dir) => join(dir, name)).find(existsSync));
  return resolved.get(key);
}

// The project headers a source includes, directly or through other headers: beside the file
// that includes them, or below one of the include folders.
function includedHeaders(source) {
  if (source.headers) return source.headers;
  const found = new Map();
  const visit = (file) => {
    for (const name of file.includes) {
      const path = resolveInclude(dirname(file.path), name);
      if (path && !found.has(path)) {
        found.set(path, header(path));
        visit(found.get(path));
      }
    }
  };
  visit(source);
  source.headers = [...found.values()];
  return source.headers;
}

// The names a header declares, as a source sees them, by name: all of them, or (for a
// using-directive naming `only`) those of that namespace, seen from the enclosing ones as well.
// Made once per header and namespace, since most sources of a folder see the same headers.
function namesOf(h, only = '') {
  h.seenAs ??= new Map();
  if (!h.seenAs.has(only)) {
    const map = new Map();
    for (const [ns, declared] of h.byNamespace)
      if (!only || ns === only || ns.endsWith('::' + only))
        for (const [name, { alias, isFunction }] of declared) {
          if (!map.has(name)) map.set(name, []);
          map.get(name).push({ name, alias, isFunction, ns: only ? '' : ns, declaredIn: ns,
                               qualified: ns ? `${ns}::${name}` : name, from: h.path });
        }
    h.seenAs.set(only, map);
  }
  return h.seenAs.get(only);
}

// The names among `wanted` that a source sees from its headers and using-directives, by name,
// with where each is declared.
function exposedNames(source, wanted) {
  const found = new Map();
  const add = (names) => {
    for (const [name, list] of names)
      if (wanted.has(name)) {
        if (!found.has(name)) found.set(name, []);
        found.get(name).push(...list);
      }
  };
  for (const h of includedHeaders(source)) add(namesOf(h));
  for (const d of source.directives) for (const h of headersOf(d.ns)) add(namesOf(h, d.ns));
  return found;
}

// Whether namespace `inner` is `outer` or lies inside it (anonymous namespaces add nothing).
const within = (inner, outer) => inner === outer || outer === '' || inner.startsWith(outer + '::');
// A file's own names meet another file's when either namespace encloses the other; they meet
// a header's name when they would hide it or stand beside it.
const meet = (a, b) => within(a, b) || within(b, a);
// An alias or using-declaration may be declared again when it names the same thing.
const same = (a, b) =>
  a.alias !== undefined &&
  (a.alias === b.alias || (b.qualified && a.alias.startsWith('using ') &&
                           (b.qualified === a.alias.slice(6) || b.qualified.endsWith('::' + a.alias.slice(6)))));

// The innermost namespace that encloses both.
function common(a, b) {
  const x = a ? a.split('::') : [], y = b ? b.split('::') : [];
  let n = 0;
  while (n < x.length && n < y.length && x[n] === y[n]) n++;
  return x.slice(0, n).join('::');
}

// The calls of `b` that the using-directive `d` of the earlier file `a` gives another function
// to choose from: the call finds a function of b's by unqualified lookup, and the namespace the
// directive names declares a namesake that the lookup meets no later than that function (in the
// innermost namespace enclosing both the directive and the namesake).
function leakedInto(a, d, b) {
  const found = [];
  const brought = new Map();
  for (const h of [a, ...includedHeaders(a)])
    for (const [name, list] of namesOf(h, d.ns))
      for (const x of list) if (x.isFunction) brought.set(name, [...(brought.get(name) ?? []), x]);
  const own = [b, ...includedHeaders(b)].map((h) => namesOf(h));
  for (const [name, namespaces] of b.calls) {
    const theirs = brought.get(name);
    if (!theirs) continue;
    for (const [ns, line] of namespaces) {
      if (!within(ns, d.scope) || b.directives.some((e) => e.ns === d.ns && within(ns, e.scope))) continue;
      const seen = own.flatMap((names) => names.get(name) ?? [])
        .filter((x) => within(ns, x.declaredIn) && !theirs.some((y) => y.qualified === x.qualified));
      for (const y of theirs) {
        const landing = common(d.scope, y.declaredIn);
        const hidden = seen.some((x) => x.declaredIn !== landing && within(x.declaredIn, landing));
        const reached = seen.find((x) => x.isFunction && within(landing, x.declaredIn));
        if (!hidden && reached) {
          found.push({ name, line, theirs: y, reached });
          break;
        }
      }
    }
  }
  return found;
}

const problems = [];
const where = (file, line) => `${relative(process.cwd(), file)}:${line}`;
const folders = [];  // the sources of one folder of one target
for (const target of targets) {
  const byFolder = new Map();
  for (const source of target.sources) {
    const folder = target.roots.find((root) => source.startsWith(root + '/')) ?? dirname(source);
    if (!byFolder.has(folder)) byFolder.set(folder, []);
    byFolder.get(folder).push(source);
  }
  for (const sources of byFolder.values()) folders.push({ target: target.name, sources });
}
for (const folder of folders) {
  const scans = folder.sources.map(scan);
  // only the folder's own names can clash
  const ownNames = new Set(scans.flatMap((s) => s.own.map((o) => o.name)));
  const none = [];
  for (const s of scans) {
    s.exposedByName = exposedNames(s, ownNames);
    // a definition of what an included header declares is no name of the file's own
    s.own = s.own.filter((o) => o.anonymous || !(s.exposedByName.get(o.name) ?? none).some((x) => x.ns === o.ns));
    for (const m of s.macros)
      problems.push(`${where(s.path, m.line)}: the macro ${m.name} stays defined for the sources after it; #undef it at the end`);
  }
  const reported = new Set();
  const report = (text) => {
    if (!reported.has(text)) problems.push(text), reported.add(text);
  };
  // each file's own and seen names by name, so that a name is compared only with its namesakes
  const byName = (list) => {
    const map = new Map();
    for (const x of list) {
      if (!map.has(x.name)) map.set(x.name, []);
      map.get(x.name).push(x);
    }
    return map;
  };
  for (const s of scans) s.ownByName = byName(s.own);
  // a using-directive stays in force for the files after it in the batch
  for (const [i, a] of scans.entries())
    for (const d of a.directives)
      for (const b of scans.slice(i + 1))
        for (const leak of leakedInto(a, d, b))
          report(`${folder.target}: the call of "${leak.name}" at ${where(b.path, leak.line)} meant for "${leak.reached.qualified}" of ${relative(process.cwd(), leak.reached.from)} also finds "${leak.theirs.qualified}" of ${relative(process.cwd(), leak.theirs.from)} through the using-directive of ${where(a.path, d.line)}`);
  for (const a of scans)
    for (const o of a.own)
      for (const b of scans) {
        if (b === a) continue;
        const twin = (b.ownByName.get(o.name) ?? none).find((x) => meet(x.ns, o.ns) && !(same(o, x) && same(x, o)));
        if (twin && a.path < b.path)
          report(`${folder.target}: "${o.name}" is declared for itself by ${where(a.path, o.line)} and ${where(b.path, twin.line)}`);
        const seen = (b.exposedByName.get(o.name) ?? none).find((x) => within(o.ns, x.ns) && !same(o, x));
        if (seen)
          report(`${folder.target}: "${o.name}" of ${where(a.path, o.line)} meets "${seen.qualified}" of ${relative(process.cwd(), seen.from)}, which ${relative(process.cwd(), b.path)} sees`);
      }
}

if (problems.length) {
  console.error('Files of one folder would clash in a shared translation unit (a unity batch):');
  for (const p of problems) console.error('  ' + p);
  console.error('Share the helper from a header, or give the file\'s own name a name no other source uses.');
  process.exit(1);
}
writeFileSync(stamp, 'clean\n');
