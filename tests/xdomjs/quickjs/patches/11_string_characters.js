// Native code reads a string's characters as the engine keeps them: 8-bit for Latin-1 text,
// 16-bit otherwise, lone surrogates included, without a copy.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const cases = [
    ["", false, []],
    ["e500", false, [0x65, 0x35, 0x30, 0x30]],
    ["caf\u00e9", false, [0x63, 0x61, 0x66, 0xe9]],
    ["\u20ac1", true, [0x20ac, 0x31]],
    ["\ud83d\ude00", true, [0xd83d, 0xde00]],
    ["a\ud800b", true, [0x61, 0xd800, 0x62]],
    ["x".repeat(3) + "\u0100", true, [0x78, 0x78, 0x78, 0x100]],
];
for (const [text, wide, codes] of cases) {
    const [gotWide, gotCodes] = patched.stringChars(text);
    check(gotWide === wide, JSON.stringify(text) + " is " + (wide ? "16" : "8") + "-bit");
    check(gotCodes.join() === codes.join(), JSON.stringify(text) + " reads " + gotCodes.join());
}
for (const other of [5, null, undefined, {}, Symbol("s"), 10n])
    check(patched.stringChars(other) === false, String(typeof other) + " has no characters");
