// The file-system functions' cases, with the Windows error numbers scripts see: both forms of
// each, the names the synchronous forms go by, modes, and what each gives back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../sys_page.h"

namespace {

using sys_test::fs_page;
using sys_test::write_file;

// Pins the exact surface scripts see. Only "sync" is enumerable, so Object.keys shows nothing
// else, and the number after each function name is its length. The lists are in definition order,
// so adding or moving a member changes the expected text.
TEST(SysFs, TheObjectItsNamesAndConstants) {
  fs_page fs;
  // The evaluations share one global scope: the case for S_IFBLK assigns the "d" that the case
  // before it declared. Functions can be overwritten and constants cannot, though both are
  // configurable and hidden from enumeration.
  script_test::expect_evals(fs.page, {
      {"Object.keys(sys.fs).join()", "sync"},
      {"Object.getOwnPropertyNames(sys.fs).filter(n => typeof sys.fs[n] == 'function').map(n => n + sys.fs[n].length).join()",
       "open3,$open3,openSync3,stat1,$stat1,statSync1,lstat1,$lstat1,lstatSync1,realpath1,$realpath1,realpathSync1,"
       "unlink1,$unlink1,unlinkSync1,rename2,mkdtemp1,mkstemp1,rmdir1,$rmdir1,rmdirSync1,chmod2,$chmod2,chmodSync2,"
       "mkdir2,$mkdir2,mkdirSync2,copyfile3,copyFile3,$copyfile3,copyfileSync3,readdir1,$readdir1,readdirSync1,"
       "readFile1,readfile1,$readFile1,$readfile1,readFileSync1,watch1,splitpath1,match2"},
      {"Object.keys(sys.fs.sync).length + ' ' + Object.getOwnPropertyNames(sys.fs.sync).join()",
       "0 open,stat,lstat,realpath,unlink,rename,rmdir,chmod,mkdir,copyfile,copyFile,readdir,readFile,readfile,splitpath,match"},
      {"let d = Object.getOwnPropertyDescriptor(sys.fs, 'stat'); d.writable && d.configurable && !d.enumerable", "true"},
      {"d = Object.getOwnPropertyDescriptor(sys.fs, 'S_IFBLK'); !d.writable && d.configurable && !d.enumerable", "true"},
      {"['UV_DIRENT_UNKNOWN', 'UV_DIRENT_FILE', 'UV_DIRENT_DIR', 'UV_DIRENT_LINK', 'UV_DIRENT_FIFO', 'UV_DIRENT_SOCKET',"
       " 'UV_DIRENT_CHAR', 'UV_DIRENT_BLOCK', 'UV_FS_COPYFILE_EXCL', 'UV_FS_COPYFILE_FICLONE', 'UV_FS_COPYFILE_FICLONE_FORCE',"
       " 'S_IFMT', 'S_IFIFO', 'S_IFCHR', 'S_IFDIR', 'S_IFBLK', 'S_IFREG', 'S_IFSOCK', 'S_IFLNK'].map(n => sys.fs[n]).join()",
       "0,1,2,3,4,5,6,7,1,2,4,61440,4096,8192,16384,0,32768,0,40960"},
  });
}

// A synchronous form goes by up to three names: statSync, $stat and sync.stat. They differ in more
// than the name: for a missing file statSync and sync.stat answer null, while $mkdir, $copyfile
// and unlinkSync throw an error with errno and message. $stat gives st_size as a bigint.
TEST(SysFs, SynchronousFormsAndTheirNames) {
  fs_page fs;
  // These five bytes are what the sizes and the byte list 104,101,108,108,111 are checked against.
  write_file(fs.dir + "/a.txt", "hello");
  // The cases are one story and cannot be reordered. a.txt is renamed to b.txt, copied to c.txt
  // and d.txt, then both copies and both subfolders are removed, so the last listing holds only
  // b.txt. Variables such as "f" and "s" carry over too. Modes of new folders go through
  // created_mode because the process's mask applies to them, whereas chmod sets 0o600 exactly, 384
  // in decimal. The final case writes the hyphens of the folder's path as %2D, which must be
  // decoded.
  script_test::expect_evals(fs.page, {
      {"let f = sys.fs; f.statSync(dir + '/a.txt').st_size", "5"},
      {"typeof f.$stat(dir + '/a.txt').st_size", "bigint"},
      {"f.sync.stat(dir + '/missing') === null && f.statSync(dir + '/missing') === null && f.lstatSync(dir + '/missing')", "null"},
      {"let s = f.statSync(dir + '/a.txt'); [s.isFile, 'isDirectory' in s, 'isSymbolicLink' in s].join()", "true,false,false"},
      {"Object.keys(s).join()",
       "st_dev,st_mode,st_nlink,st_uid,st_gid,st_rdev,st_ino,st_size,st_blksize,st_blocks,st_flags,st_gen,st_atime,st_mtime,"
       "st_ctime,st_birthtime,isFile"},
      {"(s.st_mode & f.S_IFMT) == f.S_IFREG && f.statSync(dir).isDirectory", "true"},
      {"new Uint8Array(f.readFileSync(dir + '/a.txt')).join()", "104,101,108,108,111"},
      {"[f.$readFile, f.$readfile, f.sync.readFile, f.sync.readfile].every(g => g(dir + '/a.txt').byteLength == 5)", "true"},
      {"f.openSync(dir + '/empty', 'w').closeSync(); let e = f.readFileSync(dir + '/empty');"
       " f.unlinkSync(dir + '/empty') && e instanceof ArrayBuffer && e.byteLength",
       "0"},
      {"f.mkdirSync(dir + '/sub', 0o750) && f.statSync(dir + '/sub').st_mode & 0o777", sys_test::created_mode(0750).c_str()},
      {"try { f.$mkdir(dir + '/sub'); } catch (e) { e.errno + ' ' + e.message }", "-4075 file already exists"},
      {"f.sync.mkdir(dir + '/text-mode', 'rwx') && (f.statSync(dir + '/text-mode').st_mode & 0o777)", sys_test::created_mode(0777).c_str()},
      {"f.sync.rename(dir + '/a.txt', dir + '/b.txt') && f.statSync(dir + '/a.txt') === null && f.statSync(dir + '/b.txt').st_size", "5"},
      {"f.copyfileSync(dir + '/b.txt', dir + '/c.txt') && f.sync.copyFile(dir + '/b.txt', dir + '/d.txt') && f.$readfile(dir + '/d.txt').byteLength", "5"},
      {"try { f.$copyfile(dir + '/b.txt', dir + '/c.txt', f.UV_FS_COPYFILE_EXCL) } catch (e) { e.errno }", "-4075"},
      {"f.chmodSync(dir + '/c.txt', 0o600) && (f.statSync(dir + '/c.txt').st_mode & 0o777)", "384"},
      {"f.realpathSync(dir + '/sub/../c.txt') == f.realpathSync(dir) + '/c.txt'", "true"},
      {"f.unlinkSync(dir + '/c.txt') && f.$unlink(dir + '/d.txt') && f.statSync(dir + '/c.txt')", "null"},
      {"try { f.unlinkSync(dir + '/c.txt') } catch (e) { e.errno + ' ' + e.message }", "-4058 no such file or directory"},
      {"f.rmdirSync(dir + '/text-mode') && f.$rmdir(dir + '/sub') && f.statSync(dir + '/sub')", "null"},
      {"f.readdirSync(dir).map(e => e.name + ':' + e.type).join()", "b.txt:1"},
      {"new Uint8Array(f.readFileSync('file://' + dir.replaceAll('-', '%2D') + '/b.txt')).length", "5"},
  });
}

// Unlike statSync, the promise form of stat fails for a missing file instead of answering null,
// and unlink and rmdir settle with undefined where their synchronous forms give a true value.
TEST(SysFs, PromiseFormsSettleWhenTheLoopIsPumped) {
  fs_page fs;
  write_file(fs.dir + "/a.txt", "hello");
  // Later cases build on earlier ones: the second mkdir fails because the first made the folder,
  // and b.txt exists only after the rename. The flag 1 for copyfile is UV_FS_COPYFILE_EXCL. The
  // template lengths count the separator: "/tmp-XXXXXX" is 11 characters and "/file-XXXXXX" is 12.
  // The zero inside a mkstemp template is thrown by the call itself, which is not awaited.
  struct {
    const char* body;
    const char* settled;
  } cases[] = {
      {"return (await sys.fs.stat(dir + '/a.txt')).st_size", "ok: 5"},
      {"return await sys.fs.stat(dir + '/missing')", "error: -4058 no such file or directory"},
      {"return (await sys.fs.lstat(dir + '/a.txt')).isFile", "ok: true"},
      {"return new Uint8Array(await sys.fs.readFile(dir + '/a.txt')).join()", "ok: 104,101,108,108,111"},
      {"return (await sys.fs.readfile(dir + '/missing'))", "error: -4058 no such file or directory"},
      {"await sys.fs.mkdir(dir + '/sub'); return (await sys.fs.stat(dir + '/sub')).isDirectory", "ok: true"},
      {"return await sys.fs.mkdir(dir + '/sub')", "error: -4075 file already exists"},
      {"await sys.fs.rename(dir + '/a.txt', dir + '/b.txt'); return sys.fs.statSync(dir + '/b.txt').st_size", "ok: 5"},
      {"await sys.fs.copyFile(dir + '/b.txt', dir + '/c.txt'); return sys.fs.statSync(dir + '/c.txt').st_size", "ok: 5"},
      {"return await sys.fs.copyfile(dir + '/b.txt', dir + '/c.txt', 1)", "error: -4075 file already exists"},
      {"await sys.fs.chmod(dir + '/c.txt', 0o640); return sys.fs.statSync(dir + '/c.txt').st_mode & 0o777", "ok: 416"},
      {"return (await sys.fs.realpath(dir + '/sub/..')) == sys.fs.realpathSync(dir)", "ok: true"},
      {"return await sys.fs.unlink(dir + '/c.txt')", "ok: undefined"},
      {"return await sys.fs.rmdir(dir + '/sub')", "ok: undefined"},
      {"let made = await sys.fs.mkdtemp(dir + '/tmp-XXXXXX'); return made.startsWith(dir + '/tmp-') &&"
       " made.length == dir.length + 11 && sys.fs.statSync(made).isDirectory",
       "ok: true"},
      {"let f = await sys.fs.mkstemp(dir + '/file-XXXXXX'); let p = f.path; await f.close();"
       " return p.length == dir.length + 12 && sys.fs.statSync(p).isFile",
       "ok: true"},
      {"return await sys.fs.mkdtemp(dir + '/no-template')", "error: -4071 invalid argument"},
      {"try { sys.fs.mkstemp(dir + '/cut\\0XXXXXX') } catch (e) { return e.errno }", "ok: -4071"},
  };
  // run_async pumps the loop until the body settles, so each case has finished its file work
  // before the next one starts.
  for (const auto& c : cases) EXPECT_EQ(fs.run_async(c.body), c.settled) << c.body;
}

// The window's own idle pass runs the thread's loop and then the script jobs: a promise form
// settles there, on the script thread, and not before the pass runs.
TEST(SysFs, PromiseFormsSettleInTheWindowsIdlePass) {
  fs_page fs;
  write_file(fs.dir + "/a.txt", "hello");
  // One request succeeds and one fails, so both the then and the catch path have to come through
  // the idle pass.
  fs.eval("globalThis.got = []; sys.fs.readFile(dir + '/a.txt').then(b => got.push(b.byteLength));"
          " sys.fs.stat(dir + '/missing').catch(e => got.push(e.errno));");
  // Gives the file work time to finish in the background, so that the 0 checked next shows results
  // waiting for the loop and not merely slow work.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(fs.eval("got.length"), "0") << "settled without the loop pumped";
  // The deadline keeps a promise that never settles from hanging the test; the final comparison
  // then fails with whatever arrived.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fs.eval("got.length") != "2" && std::chrono::steady_clock::now() < until) {
    // The idle pass is the only thing that drives the loop here; pump_until and run_async are left
    // out on purpose, as they would pump by themselves.
    fs.page.view->do_idle();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The two results may settle in either order. The default sort compares them as text, where "-"
  // comes before "5", so the joined text is the same both ways.
  EXPECT_EQ(fs.eval("got.sort().join()"), "-4058,5");
}

// Follows one file through the modes. 'w' creates it with "abc", 'a' makes it "abcde", 'r+' writes
// X at position 1 for "aXcde", and 'w+' empties it. 'wx' refuses a file that exists, and a missing
// mode opens for reading only, so it does not create missing.txt.
TEST(SysFs, OpenModes) {
  fs_page fs;
  // The handle "r" stays open across two cases, to show that writing through a read-only file
  // fails with -4083. A throwing valueOf stops open and chmod with its own exception, but the
  // flags of copyfile are different: there the call goes on. A mode may also be text: '0o640' sets
  // 416 in decimal.
  script_test::expect_evals(fs.page, {
      {"let f = sys.fs; let w = f.openSync(dir + '/new.txt', 'w'); w.writeSync('abc'); w.closeSync();"
       " f.statSync(dir + '/new.txt').st_mode & 0o777",
       sys_test::created_mode(0666).c_str()},
      {"try { f.$open(dir + '/new.txt', 'wx') } catch (e) { e.errno + ' ' + e.message }", "-4075 file already exists"},
      {"let a = f.sync.open(dir + '/new.txt', 'a'); a.$write('de'); a.$close(); f.statSync(dir + '/new.txt').st_size", "5"},
      {"let r = f.openSync(dir + '/new.txt', 'r'); String.fromCharCode(...new Uint8Array(r.readSync()))", "abcde"},
      {"try { r.writeSync('x') } catch (e) { e.errno }", "-4083"},
      {"r.closeSync(); let rw = f.openSync(dir + '/new.txt', 'r+'); rw.writeSync('X', 1); rw.closeSync();"
       " String.fromCharCode(...new Uint8Array(f.readFileSync(dir + '/new.txt')))",
       "aXcde"},
      {"let t = f.openSync(dir + '/new.txt', 'w+'); t.closeSync(); f.statSync(dir + '/new.txt').st_size", "0"},
      {"let p = f.openSync(dir + '/private.txt', 'wx', 0o600); p.closeSync(); f.statSync(dir + '/private.txt').st_mode & 0o777", "384"},
      {"let u = f.openSync(dir + '/new.txt'); u.closeSync(); 'undefined reads as read-only'", "undefined reads as read-only"},
      {"try { f.openSync(dir + '/missing.txt') } catch (e) { e.errno }", "-4058"},
      // Modes that do not convert stop the call with their own exception.
      {"try { f.openSync(dir + '/new.txt', Symbol()) } catch (e) { e instanceof TypeError }", "true"},
      {"try { f.openSync(dir + '/new.txt', 'r', { valueOf() { throw 'mode' } }) } catch (e) { e }", "mode"},
      {"try { f.chmodSync(dir + '/new.txt', { valueOf() { throw 'chmod' } }) } catch (e) { e }", "chmod"},
      {"try { f.copyfile(dir + '/new.txt', dir + '/copy.txt', { valueOf() { throw 'no' } }); 'ignored' } catch (e) { e }",
       "ignored"},
      {"f.chmodSync(dir + '/new.txt', '0o640') && (f.statSync(dir + '/new.txt').st_mode & 0o777)", "416"},
  });
}

// Both functions work on the text alone, so the paths need not exist. splitpath cuts after the
// last slash or backslash and leaves that separator with the folder, so the two parts joined give
// the path again; without a separator the folder is empty.
TEST(SysFs, SplitpathAndMatch) {
  fs_page fs;
  // The long name checks that nothing is cut: 3 characters of folder, the joining space, 300
  // letters and ".e" make 306. In a pattern "#" stands for a digit, "?" for one character and
  // "[^a-c]" for one outside the range. A number is taken as text for the first argument, but a
  // missing pattern is a TypeError.
  script_test::expect_evals(fs.page, {
      {"JSON.stringify(sys.fs.splitpath('C:/data/settings.json'))", "[\"C:/data/\",\"settings.json\"]"},
      {"JSON.stringify(sys.fs.sync.splitpath('/home/u/.profile'))", "[\"/home/u/\",\".profile\"]"},
      {"JSON.stringify(sys.fs.splitpath('name.tar.gz'))", "[\"\",\"name.tar.gz\"]"},
      {"JSON.stringify(sys.fs.splitpath('dir\\\\sub\\\\x'))", "[\"dir\\\\sub\\\\\",\"x\"]"},
      {"sys.fs.splitpath('/a/' + 'n'.repeat(300) + '.e').join(' ').length", "306"},
      {"JSON.stringify(sys.fs.splitpath('/d\u00e9j\u00e0/\u{1F600} x.txt'))", "[\"/d\u00e9j\u00e0/\",\"\u{1F600} x.txt\"]"},
      {"sys.fs.match('report.txt', '*.txt') && sys.fs.match('a1', 'a#') && !sys.fs.match('ab', 'a#')", "true"},
      {"sys.fs.sync.match('b7', '[a-c]?') && !sys.fs.match('d7', '[a-c]?') && sys.fs.match('d7', '[^a-c]#')", "true"},
      {"try { sys.fs.match('a') } catch (e) { e instanceof TypeError && e.message }", "string expected"},
      {"sys.fs.match(12, '1?')", "true"},
  });
}

}  // namespace
