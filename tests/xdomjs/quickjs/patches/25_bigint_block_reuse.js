// BigInt values of 64 bits reuse the blocks of freed one-limb BigInts: whatever a block held
// before, a value read into it is exactly the value, and blocks of wider values are never kept.
function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}

const signed = [0n, 1n, -1n, 5n, -5n, 2n ** 62n, -(2n ** 63n), 2n ** 63n - 1n, 123456789012345n];
const unsigned = [0n, 1n, 2n ** 63n, 2n ** 64n - 1n, 42n];
const s64 = new BigInt64Array(signed);
const u64 = new BigUint64Array(unsigned);

// Each read makes a value of the typed array's constructor and the previous one is dropped,
// so that reads in turn take the blocks the others left, of every sign and size.
for (let round = 0; round < 200; ++round) {
    const i = round % signed.length, j = round % unsigned.length;
    check(s64[i] === signed[i], "signed " + signed[i] + " in round " + round);
    check(u64[j] === unsigned[j], "unsigned " + unsigned[j] + " in round " + round);
    // A value of several limbs is made and dropped between the reads.
    const wide = 2n ** 200n + BigInt(round);
    check(wide - 2n ** 200n === BigInt(round), "wide value in round " + round);
    check(s64[i] + u64[j] === signed[i] + unsigned[j], "sum in round " + round);
}

// Many values alive at once, more than the kept blocks, then dropped and made again.
for (let pass = 0; pass < 3; ++pass) {
    const held = [];
    for (let k = 0; k < 100; ++k) held.push(BigInt.asIntN(64, BigInt(k * 7919 - 300)));
    for (let k = 0; k < 100; ++k)
        check(held[k] === BigInt(k * 7919 - 300), "held value " + k + " in pass " + pass);
    const wrapped = BigInt.asUintN(64, -1n);
    check(wrapped === 2n ** 64n - 1n && typeof wrapped === "bigint", "asUintN of -1n");
}

// Values kept in objects stay what they were while other values come and go.
const kept = { a: s64[1], b: u64[3] };
for (let k = 0; k < 50; ++k) s64[k % signed.length] + u64[k % unsigned.length];
check(kept.a === 1n && kept.b === 2n ** 64n - 1n, "kept values unchanged");
