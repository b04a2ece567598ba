// File and Dir objects: reads and writes in both forms, positions, closing, the members'
// receivers, reading a folder with `for await`, and objects dropped without close, whose
// descriptors close when they are collected.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../sys_page.h"
#include "tool/async/dispatch.h"

namespace {

using sys_test::fs_page;
using sys_test::open_descriptors;

// The cases share one folder and depend on their order. The first leaves w.txt with 10 bytes, 6
// for the UTF-8 text and 4 from subarray(2, 6), and later cases read or change that file.
TEST(SysFsFile, ReadsWritesAndCloses) {
  fs_page fs;
  // The size is chosen against the default read of 65536 bytes: the reads give 65536, then 4464,
  // then 0 at the end of the file. A read of 10 bytes at 69995 gives only the 5 that are left.
  std::ofstream(fs.dir + "/big.bin") << std::string(70000, 'z');
  struct {
    const char* body;
    const char* settled;
  } cases[] = {
      {"let f = await sys.fs.open(dir + '/w.txt', 'w+'); let n = await f.write('h\\u00e9llo');"
       " let m = await f.write(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]).subarray(2, 6));"
       " let all = new Uint8Array(await f.read(undefined, 0)); await f.close(); return [n, m, all.join('.')].join()",
       "ok: 6,4,104.195.169.108.108.111.3.4.5.6"},
      {"let f = sys.fs.openSync(dir + '/big.bin', 'r'); let a = await f.read(); let b = await f.read();"
       " let c = await f.read(); f.closeSync(); return [a.byteLength, b.byteLength, c.byteLength].join()",
       "ok: 65536,4464,0"},
      {"let f = sys.fs.openSync(dir + '/big.bin', 'r'); let a = f.readSync(10, 69995); f.closeSync(); return a.byteLength",
       "ok: 5"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r+'); let copy = new Uint8Array([65, 66]); let p = f.write(copy.buffer, 0);"
       " copy[0] = 90; await p; f.$close(); return String.fromCharCode(...new Uint8Array(sys.fs.readFileSync(dir + '/w.txt'))).slice(0, 3)",
       "ok: AB\u00a9"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); let s = await f.stat(); let fd = f.fileno(); f.closeSync();"
       " return [s.st_size, s.isFile, fd > 2, f.fileno(), f.path].join()",
       "ok: 10,true,true,-1,"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); f.closeSync(); try { f.closeSync() } catch (e) { return e.errno + ' ' + e.message }",
       "ok: -4083 bad file descriptor"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); await f.close(); return await f.read()", "error: -4083 bad file descriptor"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); try { f.read(-1) } catch (e) { return e instanceof RangeError }", "ok: true"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); try { f.writeSync({}) } catch (e) { return e instanceof TypeError }",
       "ok: true"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); try { f.read.call({}) } catch (e) { return e instanceof TypeError && e.message }",
       "ok: File object expected"},
      {"let f = sys.fs.openSync(dir + '/w.txt', 'r'); return Object.prototype.toString.call(f) + ' ' + f.path.endsWith('/w.txt')",
       "ok: [object File] true"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.run_async(c.body), c.settled) << c.body;
}

TEST(SysFsDir, ForAwaitReadsEachEntryOnce) {
  fs_page fs;
  // The names cover a space and non-ASCII text. A hex escape takes in every hex digit after it, so
  // these end only because "t" and "." are none; a letter from a to f there would need a split
  // literal.
  for (const char* name : {"a.txt", "b c.txt", "\xC3\xA9t\xC3\xA9.txt"}) std::ofstream(fs.dir + "/" + name) << "x";
  std::filesystem::create_directory(fs.dir + "/sub");
  // Once the entries are used up, next() answers undefined directly instead of a promise. A second
  // next() while one is pending throws -4082, and the pending one is awaited before the close. On
  // a closed Dir both close() and next() throw -4071. The name lists are sorted, so the folder's
  // own order does not matter.
  struct {
    const char* body;
    const char* settled;
  } cases[] = {
      {"let names = []; for await (const e of await sys.fs.readdir(dir)) names.push(e.name + ':' + e.type);"
       " return names.sort().join()",
       "ok: a.txt:1,b c.txt:1,sub:2,\u00e9t\u00e9.txt:1"},
      {"let d = await sys.fs.readdir(dir); while (!(await d.next()).done); let after = d.next(); await d.close();"
       " return [after, d.path].join()",
       "ok: ,"},
      {"let d = await sys.fs.readdir(dir); let first = d.next(); try { d.next() } catch (e) { await first; await d.close();"
       " return e.errno }",
       "ok: -4082"},
      {"let d = await sys.fs.readdir(dir); await d.close(); try { d.close() } catch (e) { try { d.next() } catch (f) {"
       " return e.errno + ' ' + f.errno } }",
       "ok: -4071 -4071"},
      {"let d = await sys.fs.readdir(dir); let p = d.path; let tag = Object.prototype.toString.call(d);"
       " let self = d[Symbol.asyncIterator]() === d; await d.close(); return [p == dir, tag, self].join()",
       "ok: true,[object Dir],true"},
      {"return await sys.fs.readdir(dir + '/missing')", "error: -4058 no such file or directory"},
      {"return sys.fs.readdirSync(dir).map(e => e.name).sort().join()", "ok: a.txt,b c.txt,sub,\u00e9t\u00e9.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs.run_async(c.body), c.settled) << c.body;
}

// Dropped objects give their descriptors back when collected, and so do the ones whose
// context ends while their requests still run.
TEST(SysFsFile, ObjectsDroppedWithoutCloseCloseTheirDescriptors) {
  // Held outside the block so that the thread's loop can still be pumped once the page is gone. It
  // is taken before the count, so descriptors already open for it belong to the baseline.
  tool::handle<tool::async::dispatch> loop_owner(tool::async::dispatch::current());
  size_t before = open_descriptors();
  {
    fs_page fs;
    std::ofstream(fs.dir + "/a.txt") << "abc";
    // The global array keeps these 50 files reachable, so they must stay open until it is dropped.
    fs.eval("globalThis.held = []; for (let i = 0; i < 50; i++) held.push(sys.fs.openSync(dir + '/a.txt', 'r'));");
    // Nothing keeps the File and Dir of each round, so they can be freed while the loop goes on.
    EXPECT_EQ(fs.run_async("for (let i = 0; i < 20; i++) { await sys.fs.open(dir + '/a.txt', 'r'); await sys.fs.readdir(dir); }"
                           " return 1"),
              "ok: 1");
    EXPECT_GE(open_descriptors(), before + 50);
    // QuickJS counts references, so dropping the array frees its files at once. Nothing is pumped
    // before the next check, which therefore needs the descriptors closed by the time eval
    // returns.
    fs.eval("held = undefined");
    // Two descriptors above the baseline are tolerated here; the exact count is required only
    // after the context has ended.
    EXPECT_LE(open_descriptors(), before + 2) << "a dropped File or Dir keeps its descriptor";
    // Requests in flight when the context ends: their objects go, and their results close.
    fs.eval("globalThis.kept = []; for (let i = 0; i < 20; i++) { let f = sys.fs.openSync(dir + '/a.txt', 'r');"
            " kept.push(f.read(), f.stat(), sys.fs.open(dir + '/a.txt', 'r'), sys.fs.readdir(dir), sys.fs.readFile(dir + '/a.txt')); }");
    // Nothing was pumped since the 100 requests started, so they are still unsettled when the
    // context ends. An open or readdir that succeeds after this has no script object left to own
    // its descriptor.
    fs.page.ctx->release_script_state();
  }
  // Late results arrive through the loop, so waiting without pump() would not be enough. The 200
  // turns of 5 ms limit the wait to about a second, and it stops as soon as the count is back.
  for (int i = 0; i < 200 && open_descriptors() > before; ++i) {
    loop_owner->pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(open_descriptors(), before);
}

}  // namespace
