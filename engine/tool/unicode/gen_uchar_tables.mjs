// Turns the Unicode Character Database 5.1.0 (the npm package @unicode/unicode-5.1.0) into the
// constant tables behind the character classes and the simple case mapping: one sorted list of
// inclusive code-point ranges per class, and three sorted blocks of case rows.
// usage: node gen_uchar_tables.mjs <package folder> <output .cpp>
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, outFile] = process.argv.slice(2);
if (!packageDir || !outFile) {
  console.error('usage: node gen_uchar_tables.mjs <package folder> <output .cpp>');
  process.exit(2);
}

const load = async (path) => (await import(pathToFileURL(join(packageDir, path)).href)).default;
// The package gives half-open ranges; ours are inclusive.
const property = async (path) => (await load(`${path}/ranges.mjs`)).map((r) => [r.begin, r.end - 1]);

const MAX = 0x10ffff;

function merge(ranges) {
  const sorted = ranges.map((r) => [...r]).sort((a, b) => a[0] - b[0]);
  const out = [];
  for (const r of sorted) {
    const last = out[out.length - 1];
    if (last && r[0] <= last[1] + 1) last[1] = Math.max(last[1], r[1]);
    else out.push(r);
  }
  return out;
}
const union = (...lists) => merge(lists.flat());
function complement(ranges) {
  const out = [];
  let next = 0;
  for (const [a, b] of merge(ranges)) {
    if (a > next) out.push([next, a - 1]);
    next = b + 1;
  }
  if (next <= MAX) out.push([next, MAX]);
  return out;
}
function intersect(x, y) {
  const out = [];
  for (const [a, b] of merge(x))
    for (const [c, d] of merge(y)) {
      const lo = Math.max(a, c), hi = Math.min(b, d);
      if (lo <= hi) out.push([lo, hi]);
    }
  return merge(out);
}

const gc = (name) => property(`General_Category/${name}`);
const bidi = (name) => property(`Bidi_Class/${name}`);

// Unassigned code points take the default bidirectional class of the database: AL and R in the
// blocks reserved for right-to-left scripts, L everywhere else.
const unassigned = complement(await property('Binary_Property/Assigned'));
const defaultAL = intersect(unassigned, [[0x0600, 0x07bf], [0xfb50, 0xfdff], [0xfe70, 0xfeff]]);
const defaultR = intersect(unassigned, [[0x0590, 0x05ff], [0x07c0, 0x08ff], [0xfb1d, 0xfb4f],
                                        [0x10800, 0x10fff], [0x1e800, 0x1efff]]);
const defaultL = intersect(unassigned, complement(union(defaultAL, defaultR)));

// Simple case mappings: maps from code point to code point.
const upper = await load('Simple_Case_Mapping/Uppercase/code-points.mjs');
const lower = await load('Simple_Case_Mapping/Lowercase/code-points.mjs');
const title = await load('Simple_Case_Mapping/Titlecase/code-points.mjs');
const changes = (map) => merge([...map].filter(([c, m]) => c !== m).map(([c]) => [c, c]));

const none = [];
const classes = [
  await gc('Nonspacing_Mark'),                                   // 0
  await gc('Spacing_Mark'),
  await gc('Enclosing_Mark'),
  await gc('Decimal_Number'),
  await gc('Letter_Number'),
  await gc('Other_Number'),                                      // 5
  union(await gc('Space_Separator'), [[0x180e, 0x180e]]),
  await gc('Line_Separator'),
  await gc('Paragraph_Separator'),
  await gc('Control'),
  await gc('Format'),                                            // 10
  [[0x10000, MAX]],
  await gc('Private_Use'),
  none,
  await gc('Uppercase_Letter'),
  await gc('Lowercase_Letter'),                                  // 15
  await gc('Titlecase_Letter'),
  await gc('Modifier_Letter'),
  await gc('Other_Letter'),
  await gc('Connector_Punctuation'),
  await gc('Dash_Punctuation'),                                  // 20
  await gc('Open_Punctuation'),
  await gc('Close_Punctuation'),
  await gc('Other_Punctuation'),
  await gc('Math_Symbol'),
  await gc('Currency_Symbol'),                                   // 25
  await gc('Modifier_Symbol'),
  await gc('Other_Symbol'),
  union(await bidi('Left_To_Right'), defaultL),
  union(await bidi('Right_To_Left'), defaultR),
  await bidi('European_Number'),                                 // 30
  await bidi('European_Separator'),
  await bidi('European_Terminator'),
  await bidi('Arabic_Number'),
  await bidi('Common_Separator'),
  await bidi('Paragraph_Separator'),                             // 35
  await bidi('Segment_Separator'),
  await bidi('White_Space'),
  union(await bidi('Other_Neutral'), await bidi('Boundary_Neutral')),
  // Every canonical decomposition either expands in NFD or is a singleton, and singletons are
  // all excluded from composition.
  union(await property('Binary_Property/Expands_On_NFD'),
        await property('Binary_Property/Full_Composition_Exclusion')),
  none, none, none, none, none, none,                            // 40-45
  await property('Binary_Property/Assigned'),
  await gc('Initial_Punctuation'),
  await gc('Final_Punctuation'),
  union(await bidi('Arabic_Letter'), defaultAL),
  union(changes(upper), changes(lower), changes(title)),         // 50
].map(merge);
if (classes.length !== 51) throw new Error(`expected 51 classes, built ${classes.length}`);

// Case rows. The title block holds the title-case letters that have both other forms; the upper
// block every other code point with a lower-case form, the lower block every other code point
// with an upper-case form.
const titleLetters = (await gc('Titlecase_Letter'))
  .flatMap(([a, b]) => Array.from({ length: b - a + 1 }, (_, i) => a + i))
  .filter((c) => upper.has(c) && lower.has(c));
const inTitle = new Set(titleLetters);
const sortedKeys = (map) => [...map.keys()].filter((c) => map.get(c) !== c && !inTitle.has(c)).sort((a, b) => a - b);
const upperRows = sortedKeys(lower).map((c) => [c, lower.get(c), title.get(c) ?? upper.get(c) ?? c]);
const lowerRows = sortedKeys(upper).map((c) => [c, upper.get(c), title.get(c) ?? c]);
const titleRows = titleLetters.sort((a, b) => a - b).map((c) => [c, upper.get(c), lower.get(c)]);

// The engine's tests and callers rely on this exact version of the data.
const expect = (what, got, want) => {
  if (got !== want) throw new Error(`${what}: ${got} rows, expected ${want} (wrong Unicode version?)`);
};
expect('upper-case rows', upperRows.length, 1019);
expect('lower-case rows', lowerRows.length, 1027);
expect('title-case rows', titleRows.length, 4);

const hex = (c) => '0x' + c.toString(16).toUpperCase();
const lines = (items, perLine) => {
  const out = [];
  for (let i = 0; i < items.length; i += perLine) out.push('  ' + items.slice(i, i + perLine).join(', ') + ',');
  return out.join('\n');
};
const starts = [];
let count = 0;
for (const ranges of classes) {
  starts.push(count);
  count += ranges.length;
}
starts.push(count);
const rangeItems = classes.flat().map(([a, b]) => `{${hex(a)}, ${hex(b)}}`);
const rowItems = (rows) => rows.map((r) => `{${r.map(hex).join(', ')}}`);

const source = `// Generated by engine/tool/unicode/gen_uchar_tables.mjs from the Unicode Character Database 5.1.0.
#include "tool/unicode/uchar_tables.h"

namespace tool::uchar_tables {

const code_range class_ranges[] = {
${lines(rangeItems, 6)}
};
const uint32_t class_range_starts[uchar_class_count + 1] = {
${lines(starts, 12)}
};

const case_row upper_case_rows[] = {
${lines(rowItems(upperRows), 4)}
};
const case_row lower_case_rows[] = {
${lines(rowItems(lowerRows), 4)}
};
const case_row title_case_rows[] = {
${lines(rowItems(titleRows), 4)}
};
const size_t upper_case_row_count = ${upperRows.length};
const size_t lower_case_row_count = ${lowerRows.length};
const size_t title_case_row_count = ${titleRows.length};

}  // namespace tool::uchar_tables
`;
mkdirSync(dirname(outFile), { recursive: true });
writeFileSync(outFile, source);
