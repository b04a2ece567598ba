// The Zip class against the zip tools: what it writes passes "unzip -t" and lists as written
// with "zipinfo", what "zip" and Python's zipfile write reads back, damaged archives keep the
// items before the damage, and remote documents keep to their own files and URLs.
#include "xdomjs/modules/zip_class.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "api/engine_options.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "xdomjs/script_features_fixture.h"
#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

const char* zip_page = "<html><body></body></html>";
const char* local_url = "file:///app/page.htm";
// Bytes of Latin-1 text and back.
const char* text_helpers = "var enc = t => Uint8Array.from(t, c => c.charCodeAt(0)),"
                           " dec = b => String.fromCharCode(...new Uint8Array(b));";

// The temporary stream is closed at the end of its statement, so the file is complete when a tool
// opens it next.
void write_whole(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The bytes of the script's ArrayBuffer global.
std::string buffer_global(scripted_page& page, const char* name) {
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
  qjs::hvalue buffer = qjs::hvalue::adopt(JS_GetPropertyStr(page.js(), global.get(), name));
  size_t size = 0;
  uint8_t* p = JS_GetArrayBuffer(page.js(), &size, buffer.get());
  // The bytes are copied while "buffer" still holds the ArrayBuffer they belong to. A global that
  // is no ArrayBuffer gives an empty string.
  return p ? std::string(reinterpret_cast<char*>(p), size) : std::string();
}

// Zero only if both the cd and the command succeed. The path is put between single quotes and so
// must not contain one itself; the output is thrown away, leaving the status as the only result.
int run_in(const std::filesystem::path& folder, const std::string& command) {
  return std::system(("cd '" + folder.string() + "' && " + command + " > /dev/null 2>&1").c_str());
}

// Per entry of zipinfo's long listing: CRC, size and both attribute fields, as it prints them.
std::string zipinfo_entries(const std::filesystem::path& zip) {
  std::string listing = winapi_test::run_program("/usr/bin/zipinfo", {"-v", zip.string()}).output;
  std::istringstream lines(listing);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    // Listed in the order zipinfo prints them for an entry. The MS-DOS field comes last and ends
    // the output line, so every entry becomes one line of four values.
    for (const char* field : {"32-bit CRC value (hex):", "uncompressed size:", "non-MSDOS external file attributes:",
                              "MS-DOS file attributes ("}) {
      size_t at = line.find(field);
      if (at == std::string::npos) continue;
      std::string value = line.substr(at + std::strlen(field));
      value = value.substr(value.find_first_not_of(' '));
      // Only the first word after the label is kept. The MS-DOS label ends in an open parenthesis,
      // so its word is the hex number that follows.
      out += value.substr(0, value.find(' ')) + (std::strcmp(field, "MS-DOS file attributes (") == 0 ? "\n" : " ");
    }
  }
  return out;
}

// Builds the line zipinfo_entries gives for an entry, so the two formats must change together. The
// attributes are split as zipinfo shows them: 0x81ED0000 becomes "81ED00 00", and 0x20 becomes
// "000000 20".
std::string expected_entry(const std::string& data, uint32_t attributes) {
  // The longest line is 8 + 20 + 6 + 2 digits with three spaces, a newline and the terminator, 41
  // characters in all.
  char line[96];
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
  std::snprintf(line, sizeof line, "%08x %zu %06X %02X\n", crc, data.size(), attributes >> 8, attributes & 0xFF);
  return line;
}

// The outside tools judge the archive first, then Zip reads it back. Six entries are written but
// five are read, because the second a.txt is dropped. Attributes read back as a signed 32-bit
// number, so 0x81ED0000 appears as -2115174400.
TEST(ZipClass, WhatItWritesTheToolsRead) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  winapi_test::temp_folder folder;
  // The callback is asked for entry after entry and ends the archive by returning undefined past
  // the end of the list, or null at once for the empty one. The entries vary what can be given: a
  // view into the middle of a buffer, no data, a string as data, attributes left out, -1 and a
  // negative 32-bit value.
  page.eval("var text = enc('hello, zip'), big = new Uint8Array(300).map((_, i) => i * 7),"
            " entries = [['a.txt', text], ['dir/', undefined], ['part.bin', new Uint8Array(big.buffer, 10, 20), 0x20],"
            "  ['str.txt', 'a string', -1], ['mode.sh', big, 0x81ED0000 | 0], ['a.txt', new Uint8Array([9])]],"
            " written = Zip.toData(i => entries[i]);"
            "var empty = Zip.toData(() => null);");
  std::string archive = buffer_global(page, "written");
  write_whole(folder.path() / "w.zip", archive);
  EXPECT_EQ(run_in(folder.path(), "unzip -tq w.zip"), 0);
  // The tools see the raw list in writing order, with both entries named a.txt.
  EXPECT_EQ(winapi_test::run_program("/usr/bin/zipinfo", {"-1", (folder.path() / "w.zip").string()}).output,
            "a.txt\ndir/\npart.bin\nstr.txt\nmode.sh\na.txt\n");
  // The same bytes as the script's "big": a Uint8Array keeps the low eight bits, so i = 40 gives
  // 280 and is stored as 24.
  std::string big(300, 0);
  for (int i = 0; i < 300; ++i) big[size_t(i)] = char(uint8_t(i * 7));
  // Entries without attributes, and the one given -1, get 0x81FF0000, the directory included. A
  // string as data is written as an empty entry, and part.bin holds just the 20 bytes its view
  // covers, starting at offset 10.
  EXPECT_EQ(zipinfo_entries(folder.path() / "w.zip"),
            expected_entry("hello, zip", 0x81FF0000) + expected_entry("", 0x81FF0000) + expected_entry(big.substr(10, 20), 0x20) +
                expected_entry("", 0x81FF0000) + expected_entry(big, 0x81ED0000) + expected_entry("\x09", 0x81FF0000));
  std::string empty = buffer_global(page, "empty");
  // An archive without entries is just the end of central directory record, which is 22 bytes long
  // without a comment.
  EXPECT_EQ(empty.size(), 22u);
  write_whole(folder.path() / "empty.zip", empty);
  // Python accepts that archive as one with no entries, although Zip.openData itself refuses it
  // below.
  EXPECT_EQ(winapi_test::run_program("/usr/bin/python3", {"-c", "import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))",
                                                         (folder.path() / "empty.zip").string()})
                .output,
            "0\n");
  // Back through openData: the first of two entries of a path wins.
  script_test::expect_evals(
      page, {
                {"var z = Zip.openData(written); [z.length, ...[...z].map(i => i.path + ':' + i.isDir + ':' + i.data.byteLength"
                 " + ':' + (i.attributes >>> 0).toString(16))].join(' ')",
                 "5 a.txt:false:10:81ff0000 dir/:true:0:81ff0000 part.bin:false:20:20 str.txt:false:0:81ff0000"
                 " mode.sh:false:300:81ed0000"},
                {"dec(z.item('a.txt').data) + '|' + z.item(4).attributes", "hello, zip|-2115174400"},
                {"Zip.openData(new Uint8Array(written)).length", "5"},
                {"Zip.openData(empty)", "TypeError: not a zip"},
            });
}

// One folder tree is packed twice, stored and deflated, and both archives must give the same
// listing; Python's zipfile adds an archive from a second writer.
TEST(ZipClass, ReadsWhatZipAndPythonWrite) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  winapi_test::temp_folder folder;
  std::filesystem::path tree = folder.path() / "tree";
  std::string binary;
  // Mixes two patterns of the index so that the data covers many byte values, including those
  // above 127.
  for (int i = 0; i < 5000; ++i) binary += char(uint8_t((i * 131) ^ (i >> 3)));
  write_whole(tree / "a.txt", "hello, zip");
  write_whole(tree / "bin.dat", binary);
  write_whole(tree / "run.sh", "#!/bin/sh\n");
  std::filesystem::create_directories(tree / "sub" / "deeper");
  // Only these two modes are set explicitly. The 644 and 755 expected for the rest follow from a
  // umask of 022, which turns 666 into 644 and 777 into 755.
  std::filesystem::permissions(tree / "run.sh", std::filesystem::perms(0755));
  std::filesystem::permissions(tree / "a.txt", std::filesystem::perms(0640));
  // Run inside the tree so that the stored names are relative, with the archive written outside it
  // so that it does not pack itself.
  ASSERT_EQ(run_in(tree, "zip -qr -0 ../stored.zip a.txt bin.dat run.sh sub"), 0);
  ASSERT_EQ(run_in(tree, "zip -qr -9 ../deflated.zip a.txt bin.dat run.sh sub"), 0);
  ASSERT_EQ(run_in(tree, "zip -q -P secret ../locked.zip a.txt bin.dat"), 0);
  const char* python =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "  z.writestr('stored.txt', 'kept as is', zipfile.ZIP_STORED)\n"
      "  z.writestr('packed.txt', 'x' * 4000, zipfile.ZIP_DEFLATED)\n"
      "  z.writestr('folder/', '')\n";
  ASSERT_EQ(winapi_test::run_program("/usr/bin/python3", {"-c", python, (folder.path() / "python.zip").string()}).exit_code, 0);
  // Ends in a slash, so the scripts only append a file name. openFile is given file URLs here, not
  // plain paths.
  std::string base = "file://" + folder.path().string() + "/";
  // The Unix mode sits in the upper 16 bits of the attributes, and the mask keeps its permission
  // bits. The result is sorted because the order in which zip walks a folder is not fixed.
  page.eval(("var base = '" + base + "';"
             "function listed(z) { return [...z].map(i => i.path + ':' + (i.isDir ? 'dir' : i.data.byteLength) + ':'"
             " + ((i.attributes >>> 16) & 0o777).toString(8)).sort().join(' '); }")
                .c_str());
  const char* tree_listing = "a.txt:10:640 bin.dat:5000:644 run.sh:10:755 sub/:dir:755 sub/deeper/:dir:755";
  // The content of bin.dat is compared through a rolling hash, computed once by the script and
  // once here. A missing file and a file that is no archive fail with different messages, and an
  // encrypted archive opens with no items instead of throwing.
  script_test::expect_evals(
      page, {
                {"listed(Zip.openFile(base + 'stored.zip'))", tree_listing},
                {"listed(Zip.openFile(base + 'deflated.zip'))", tree_listing},
                {"let z = Zip.openFile(base + 'deflated.zip'); new Uint8Array(z.item('bin.dat').data).reduce((a, b) => (a * 31 + b) % 1000003, 7)",
                 std::to_string([&] {
                   // Must match the script's reduce step for step: the start is 7, so a first byte
                   // of 0 gives 217 and a second of 131 gives 6858. The cast matters because char
                   // may be signed, while a Uint8Array yields 0 to 255.
                   long h = 7;
                   for (char c : binary) h = (h * 31 + uint8_t(c)) % 1000003;
                   return h;
                 }()).c_str()},
                // Debian's zip library is built without decryption: an encrypted entry stops the reading.
                {"[Zip.openFile(base + 'locked.zip', 'secret').length, Zip.openFile(base + 'locked.zip').length].join()", "0,0"},
                {"let p = Zip.openFile(base + 'python.zip'); [p.length, dec(p.item('stored.txt').data),"
                 " p.item('packed.txt').data.byteLength, p.item('folder/').isDir].join()",
                 "3,kept as is,4000,true"},
                {"Zip.openFile(base + 'missing.zip')", "TypeError: reading file"},
                {"Zip.openFile(base + 'tree/a.txt')", "TypeError: not a zip"},
            });
}

// Damage stops the reading: the items read before it stay, the damaged one is left out.
TEST(ZipClass, DamagedArchivesKeepTheItemsBefore) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  // The page keeps "good" for all rows below, so a row that damages it works on a slice, which is
  // a copy.
  page.eval("var three = [['one', enc('first')], ['two', enc('second')], ['three', enc('third')]];"
            "var good = new Uint8Array(Zip.toData(i => three[i]));");
  // flip finds the second local header by its signature and inverts a byte 40 past it, so "one"
  // survives, while "two" and the intact "three" after it are lost. The short inputs mark the line
  // between refusal and an empty archive: the signature with 10 bytes in all is refused, with 11
  // it opens with no items. A string is refused even when it starts with the signature.
  script_test::expect_evals(
      page, {
                {"let names = z => [...z].map(i => i.path).join(); names(Zip.openData(good))", "one,two,three"},
                // The second entry's data, flipped: its check fails.
                {"let bad = good.slice(); let at = bad.indexOf(0x74, 40); function flip(b) { for (let i = 0, seen = 0; i < b.length - 4; ++i)"
                 " if (b[i] == 0x50 && b[i + 1] == 0x4b && b[i + 2] == 3 && b[i + 3] == 4 && ++seen == 2) { b[i + 40] ^= 0xff; return b; } }"
                 " [...Zip.openData(flip(bad))].map(i => i.path).join()",
                 "one"},
                {"Zip.openData(good.slice(0, 60)).length", "0"},
                {"Zip.openData(new Uint8Array([0x50, 0x4b, 3, 4, 0, 0, 0, 0, 0, 0]))", "TypeError: not a zip"},
                {"Zip.openData(new Uint8Array([0x50, 0x4b, 3, 4, 0, 0, 0, 0, 0, 0, 0])).length", "0"},
                {"Zip.openData('PK\\x03\\x04 and more text')", "TypeError: not a zip"},
                {"Zip.openData()", "TypeError: not a zip"},
            });
}

TEST(ZipClass, MembersAndRefusals) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  // The list has no third element, so the callback answers undefined for index 2 and the archive
  // ends after two entries.
  page.eval("var z = Zip.openData(Zip.toData(i => [['a', new Uint8Array([1])], ['b/', null]][i]));");
  // An item stays usable after its Zip is dropped. Names and indexes that find nothing raise a
  // RangeError, whereas a key of the wrong kind, -0 among them, is a TypeError. The last row shows
  // the source being called with 0, 1 and 2 and an undefined "this", which join() prints as empty,
  // until it returns something that is no entry.
  script_test::expect_evals(
      page, {
                {"[z.length, Object.prototype.toString.call(z), Object.prototype.toString.call(z.item(0))].join()",
                 "2,[object Zip],[object ZipItem]"},
                {"[Zip.length, Zip.openFile.length, Zip.open === Zip.openData, Zip.toData.length, Zip.toFile.length,"
                 " typeof ZipItem, typeof Zip.Item].join()",
                 "2,2,true,2,3,undefined,function"},
                {"let d = Object.getOwnPropertyDescriptor(globalThis, 'Zip'); [d.writable, d.enumerable, d.configurable].join()",
                 "false,false,true"},
                {"let n = new Zip(), i = new Zip.Item(); [n.length, i.path, i.isFile, i.isDir, i.attributes, i.data.byteLength].join()",
                 "0,,true,false,0,0"},
                {"z.item(-1)", "RangeError: out of range"},
                {"z.item(2)", "RangeError: out of range"},
                {"z.item('missing')", "RangeError: out of range"},
                {"z.item(true)", "TypeError: name or index"},
                {"z.item(-0)", "TypeError: name or index"},
                {"let it = z.item(1); z = null; [it.path, it.isDir, it.data.byteLength].join()", "b/,true,0"},
                {"Object.getOwnPropertyDescriptor(Zip.prototype, 'length').get.call({})", "TypeError: Zip was deleted"},
                {"Object.getOwnPropertyDescriptor(Zip.Item.prototype, 'path').get.call({})", "TypeError: ZipItem was deleted"},
                {"Zip.toData(5)", "TypeError: function expected"},
                {"Zip.toFile('/tmp/x.zip', 5)", "TypeError: function expected"},
                {"Zip.toData(i => { if (i == 1) throw new Error('source broke'); return ['a', new Uint8Array(1)]; })",
                 "Error: source broke"},
                {"let seen = []; Zip.toData(function (i) { 'use strict'; seen.push(this, i); return i < 2 ? ['x' + i, null] : 0; }); seen.join()",
                 ",0,,1,,2"},
            });
}

// Here Zip.toFile really writes to disk; the plain ZipClass tests call it only where it refuses.
class ZipFiles : public script_test::every_script_feature {};

TEST_F(ZipFiles, WrittenForLocalDocuments) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  winapi_test::temp_folder folder;
  // toFile takes this plain path as it is, while openFile below gets the same file as a file URL.
  std::string path = (folder.path() / "out.zip").string();
  // The source gives one entry for index 0 and then 0, which ends the archive.
  EXPECT_EQ(page.eval(("Zip.toFile('" + path + "', i => i ? 0 : ['f.txt', enc('on disk')])").c_str()), "true");
  EXPECT_EQ(run_in(folder.path(), "unzip -tq out.zip"), 0);
  EXPECT_EQ(page.eval(("dec(Zip.openFile('file://" + path + "').item('f.txt').data)").c_str()), "on disk");
  // A target folder that does not exist makes toFile answer false without throwing, and the
  // callback here supplies no entries anyway.
  EXPECT_EQ(page.eval(("Zip.toFile('" + (folder.path() / "no" / "such" / "x.zip").string() + "', () => 0)").c_str()), "false");
}

// A remote document reads and writes no local file, and mounts only under its own origin.
TEST(ZipClass, RemoteDocumentsKeepToTheirOwn) {
  // The document's URL alone makes it remote, and the rows below are judged against that URL.
  scripted_page page(zip_page, "https://example.org/app/page.htm");
  page.eval(text_helpers);
  // Archives in memory remain available to a remote document: toData and openData both work, and
  // only files and mounts are restricted.
  page.eval("var z = Zip.openData(Zip.toData(i => i ? 0 : ['p.htm', enc('<p>x</p>')]));");
  // Mounting is bound to the origin, not to the page's folder: /pkg is accepted although the page
  // lives in /app. The host has to match as a whole, so example.org.evil is refused even though it
  // begins with the same text.
  script_test::expect_evals(page, {
                                      {"Zip.openFile('/etc/passwd')", "TypeError: file I/O is disabled"},
                                      {"Zip.toFile('/tmp/x.zip', () => 0)", "TypeError: file I/O is disabled"},
                                      {"z.mountTo('this://app/')", "false"},
                                      {"z.mountTo('file:///app/', 'global')", "false"},
                                      {"z.mountTo('https://example.org.evil/')", "false"},
                                      {"z.mountTo('https://example.org/pkg')", "true"},
                                      {"Zip.openData(Zip.toData(() => 0)).length", "TypeError: not a zip"},
                                  });
  tool::array<uint8_t> served;
  // The archive was mounted at /pkg without a trailing slash, and its p.htm is found one level
  // below that.
  EXPECT_TRUE(page.doc->find_mounted(tool::chars("https://example.org/pkg/p.htm"), served));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(served.data()), served.length()), "<p>x</p>");
}

// Opening unpacks no more than the largest response: entries past it are not read.
TEST(ZipClass, OpeningIsBoundedByTheLargestResponse) {
  scripted_page page(zip_page, local_url);
  page.eval(text_helpers);
  // The option is not tied to the page, so the old value is put back at the end for the tests that
  // follow.
  uint64_t saved = engine_api::get_engine_option(engine_api::option::largest_response);
  engine_api::store_engine_option(engine_api::option::largest_response, 1);
  // Three entries of 700000 zero bytes pack into less than 10000, so a bound on the packed size
  // would let them all through. With the option at 1 the first entry fits, but the second would
  // bring the total to 1400000, so reading stops at one item. An EXPECT lets the test go on to the
  // restore even when this fails.
  EXPECT_EQ(page.eval("let zeros = new Uint8Array(700000), bomb = Zip.toData(i => i < 3 ? ['z' + i, zeros] : 0);"
                      "[bomb.byteLength < 10000, Zip.openData(bomb).length].join()"),
            "true,1");
  engine_api::store_engine_option(engine_api::option::largest_response, saved);
  // "bomb" is still there from the earlier eval, so the same bytes opened under the restored bound
  // give all three entries, which shows that the option caused the cut.
  EXPECT_EQ(page.eval("Zip.openData(bomb).length"), "3");
}

}  // namespace
