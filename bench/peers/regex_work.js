// The regular-expression benchmark's work, the same file on both sides: global matches,
// replacements with groups, splits, case-insensitive and sticky scans over a text of 16,000
// words, addresses and dates; it prints one result line that the sides compare.
const words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"];
const parts = [];
for (let i = 0; i < 4000; i++) {
  const month = String(1 + (i % 12)).padStart(2, "0"), day = String(1 + (i % 28)).padStart(2, "0");
  parts.push(words[i % 8] + i, "user" + i + "@host" + (i % 13) + ".com", "2024-" + month + "-" + day, "x".repeat(i % 7) + "y");
}
const text = parts.join(" \t ");
let n = 0;
for (let round = 0; round < 20; round++) {
  n += (text.match(/\b[a-z]+\d*@[a-z]+\d+\.com\b/g) || []).length;
  n += text.replace(/(\d{4})-(\d{2})-(\d{2})/g, "$3/$2/$1").length;
  n += text.split(/\s+/).length;
  n += (text.match(/[aeiou]{2,}/gi) || []).length;
  const sticky = /(\w+)(\d)\b/y;
  for (let i = 0; i < 2000; i++) {
    sticky.lastIndex = i * 7;
    if (sticky.test(text)) n++;
  }
  n += /^(?:x+y\s*)+$/.test("xxxy xy xxxxy") ? 1 : 0;
}
console.log("result " + n);
