// Fails the build when a GoogleTest suite is not named in CamelCase, the suites' one convention,
// naming the file, line and suite. Instantiation prefixes of parameterised suites count too.
// usage: node suite_names.mjs <stamp> <file listing the test sources>...
import { readFileSync, writeFileSync } from 'node:fs';
import { relative } from 'node:path';

const [stamp, ...lists] = process.argv.slice(2);
const sources = lists.flatMap((list) => readFileSync(list, 'utf8').split(/[;\n]/).filter(Boolean));
const suite = /^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE|INSTANTIATE_TEST_SUITE_P)\(\s*(\w+)/gm;
const camel = /^[A-Z][A-Za-z0-9]*$/;
const toCamel = (name) => name.split('_').filter(Boolean).map((p) => p[0].toUpperCase() + p.slice(1)).join('');

const problems = [];
for (const source of sources) {
  const text = readFileSync(source, 'utf8');
  for (const m of text.matchAll(suite)) {
    if (camel.test(m[2])) continue;
    const line = text.slice(0, m.index + m[0].length).split('\n').length;
    const what = m[1] === 'INSTANTIATE_TEST_SUITE_P' ? 'instantiation prefix' : 'test suite';
    problems.push(`${relative(process.cwd(), source)}:${line}: the ${what} "${m[2]}" of ${m[1]} is not CamelCase (for example "${toCamel(m[2])}")`);
  }
}
if (problems.length) {
  console.error('Test suites are named in CamelCase:');
  for (const p of problems) console.error('  ' + p);
  process.exit(1);
}
writeFileSync(stamp, 'clean\n');
