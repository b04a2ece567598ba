// Compression, digests and Base64 of "@trovex": checked against md5sum, sha1sum and Python's
// zlib, gzip and base64 on the same bytes (both ways for the compressed streams), the LZF
// frame's forms, and decompression that refuses damaged, cut and oversized data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/source_tree.h"
#include "support/temp_folder.h"
#include "trovex_page.h"
#include "xdomjs/runtime/compression_methods.h"

namespace {

using script_test::trovex_page;

// Sends byte strings through the script functions of a page and compares the results with
// independent tools or fixed answers. The first test makes one pass that writes our outputs to a
// folder, runs the tools once over all the files, then makes a second pass over the tools' output.
// The case index ties each input to its files, digests and output lines, so both passes must keep
// the same order. The last test calls the native functions directly, because there the output
// bound is an argument.
struct byte_case {
  const char* name;
  std::string bytes;
};

// The 60 and 61 byte cases lie on either side of a full Base64 line: 60 / 3 * 4 is exactly 80
// characters, and one more byte starts a second line.
std::vector<byte_case> oracle_inputs() {
  std::string all_bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) all_bytes += char(b);
  std::string noise;
  // A generator with a fixed seed gives the same 5,000 bytes on every run. The product wraps
  // modulo 2^32 and the top byte is kept, so the first byte is 3554416254 >> 24 = 211.
  for (uint32_t x = 12345, i = 0; i < 5000; ++i) noise += char((x = x * 1103515245 + 12345) >> 24);
  return {
      {"empty", ""},
      {"check value", "123456789"},
      {"1,000 equal bytes", std::string(1000, 'a')},
      {"every byte three times", all_bytes},
      {"60 bytes", std::string(60, 'x')},
      {"61 bytes", std::string(61, 'y')},
      {"noise", noise},
  };
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps newline bytes as they are. The temporary stream closes at the end of the
  // statement, so the file is complete before a tool opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// For every case N in the folder: checks our N.gz, N.zlib and N.b64 of N.in, prints
// "N crc gz zlib b64" (1 for agreement) and writes its own N.pygz and N.pyzlib.
constexpr const char* python_oracle = R"(
import base64, gzip, sys, zlib, os
folder, count = sys.argv[1], int(sys.argv[2])
def read(n, ext): return open(os.path.join(folder, '%d.%s' % (n, ext)), 'rb').read()
for n in range(count):
    data = read(n, 'in')
    crc = zlib.crc32(data)
    crc = crc - (1 << 32) if crc >= 1 << 31 else crc
    gz = int(gzip.decompress(read(n, 'gz')) == data)
    zl = int(zlib.decompress(read(n, 'zlib')) == data)
    b64 = int(read(n, 'b64').replace(b'\n', b'') == base64.b64encode(data))
    open(os.path.join(folder, '%d.pygz' % n), 'wb').write(gzip.compress(data))
    open(os.path.join(folder, '%d.pyzlib' % n), 'wb').write(zlib.compress(data))
    print(n, crc, gz, zl, b64)
)";

TEST(TrovexBytes, DigestsAndStreamsAgreeWithTheSystemsTools) {
  trovex_page page;
  winapi_test::temp_folder folder;
  std::vector<byte_case> inputs = oracle_inputs();
  std::vector<std::string> files;
  std::vector<std::string> ours_md5, ours_sha1, ours_crc;
  for (size_t n = 0; n < inputs.size(); ++n) {
    auto path = [&](const char* ext) { return folder.path() / (std::to_string(n) + "." + ext); };
    page.set_bytes("data", inputs[n].bytes);
    write_bytes(path("in"), inputs[n].bytes);
    files.push_back(path("in").string());
    write_bytes(path("gz"), page.bytes_of("T.compress(data, 'gz')"));
    // The method named 'gzip' writes a zlib stream, while 'gz' writes a gzip file; swapping the
    // two names makes Python reject both.
    write_bytes(path("zlib"), page.bytes_of("T.compress(data, 'gzip')"));
    write_bytes(path("b64"), page.eval("T.toBase64(data)"));
    ours_md5.push_back(page.eval("T.md5(data)"));
    ours_sha1.push_back(page.eval("T.sha1(data)"));
    // Scripts get the checksum as a signed 32-bit number, so the oracle subtracts 2^32 from 2^31
    // upwards: 3421780262 becomes -873187034 for "123456789".
    ours_crc.push_back(page.eval("T.crc32(data)"));
    EXPECT_EQ(page.bytes_of("T.decompress(T.compress(data))"), inputs[n].bytes) << inputs[n].name << " in an LZF frame";
  }
  std::string md5sum = winapi_test::run_program("/usr/bin/md5sum", files).output;
  std::string sha1sum = winapi_test::run_program("/usr/bin/sha1sum", files).output;
  std::string python = winapi_test::run_program(
      "/usr/bin/python3", {"-c", python_oracle, folder.path().string(), std::to_string(inputs.size())}).output;
  std::istringstream md5_lines(md5sum), sha1_lines(sha1sum), python_lines(python);
  for (size_t n = 0; n < inputs.size(); ++n) {
    const char* name = inputs[n].name;
    std::string md5_line, sha1_line;
    std::getline(md5_lines, md5_line);
    std::getline(sha1_lines, sha1_line);
    EXPECT_EQ(ours_md5[n], md5_line.substr(0, 32)) << name;
    std::string upper = sha1_line.substr(0, 40);
    // sha1sum prints lower-case digits and T.sha1 gives upper-case ones; the MD5 digests are
    // lower-case on both sides.
    for (char& c : upper) c = char(toupper(c));
    EXPECT_EQ(ours_sha1[n], upper) << name;
    int index = -1, gz = 0, zl = 0, b64 = 0;
    std::string crc;
    // If the oracle printed nothing, this read leaves index at -1, so even case 0 stops at the
    // assertion below.
    python_lines >> index >> crc >> gz >> zl >> b64;
    ASSERT_EQ(index, int(n)) << "the oracle did not run: " << python;
    EXPECT_EQ(ours_crc[n], crc) << name;
    EXPECT_EQ(gz + zl + b64, 3) << name << ": Python's gzip, zlib, base64 gave " << gz << zl << b64;
    // Python's streams, read by ours.
    page.set_bytes("py_gz", read_file((folder.path() / (std::to_string(n) + ".pygz")).string()));
    page.set_bytes("py_zlib", read_file((folder.path() / (std::to_string(n) + ".pyzlib")).string()));
    // These files exist only once the oracle has run, which is why this direction is tested in the
    // second pass.
    EXPECT_EQ(page.bytes_of("T.decompress(py_gz, 'gz')"), inputs[n].bytes) << name;
    EXPECT_EQ(page.bytes_of("T.decompress(py_zlib, 'gzip')"), inputs[n].bytes) << name;
  }
}

TEST(TrovexBytes, DigestsAndBase64Forms) {
  trovex_page page;
  page.set_bytes("zeros", std::string(16, '\0'));
  // 61 bytes encode to 84 characters, and the line break after the 80th makes 85. 60 bytes fill
  // one line exactly and still get the break, so that text ends in a newline.
  page.set_bytes("b61", std::string(61, 'y'));
  page.set_bytes("b60", std::string(60, 'x'));
  page.set_bytes("framed", "..abc..");
  // Strings, numbers and plain objects hash as no bytes at all. Decoding skips blanks, line
  // breaks, padding and characters outside the alphabet such as '-' and '_', and it accepts
  // missing padding: 6 characters give 4 bytes, 7 give 5.
  script_test::expect_evals(
      page, {
                {"T.md5('abc') === T.md5(new ArrayBuffer(0))", "true"},
                {"T.md5(42) + ' ' + T.sha1({})", "d41d8cd98f00b204e9800998ecf8427e DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
                {"T.crc32(T.encode('123456789'))", "-873187034"},
                {"T.crc32(new ArrayBuffer(0))", "0"},
                {"T.md5(zeros)", "4ae71336e44bf9bf79d2752e234818a5"},
                {"T.sha1(zeros).length + ' ' + /^[0-9A-F]+$/.test(T.sha1(zeros))", "40 true"},
                // A typed array is read as the range it views.
                {"T.md5(new Uint8Array(framed, 2, 3)) === T.md5(T.encode('abc'))", "true"},
                {"let t = T.toBase64(b61); t.length + ' ' + t.indexOf('\\n') + ' ' + t.endsWith('==')", "85 80 true"},
                {"T.toBase64(b60).endsWith('\\n')", "true"},
                {"T.toBase64(new ArrayBuffer(0)) === ''", "true"},
                {"T.decode(T.fromBase64(' YW\\nJj\\r\\nZA = = '))", "abcd"},
                {"T.decode(T.fromBase64('-_YWI'))", "ab"},
                {"new Uint8Array(T.fromBase64('YWJjZA')).length + ',' + new Uint8Array(T.fromBase64('YWJjZGU')).length",
                 "4,5"},
            });
}

TEST(TrovexBytes, TheLzfFrameStoresWhatDoesNotShrink) {
  trovex_page page;
  page.set_bytes("equal", std::string(1000, 'e'));
  page.set_bytes("one", "z");
  std::string packed = page.bytes_of("T.compress(equal)");
  ASSERT_GE(packed.size(), 4u);
  // 1000 is 0x03e8. The explicit size 4 is needed because the expected text starts with zero
  // bytes.
  EXPECT_EQ(packed.substr(0, 4), std::string("\0\0\x03\xe8", 4)) << "the big-endian length";
  EXPECT_LT(packed.size(), 40u);
  // Data that would not shrink is stored as it is behind one 0xff byte, so empty input becomes
  // that byte alone.
  EXPECT_EQ(page.bytes_of("T.compress(one)"), "\xff" "z");
  EXPECT_EQ(page.bytes_of("T.compress(new ArrayBuffer(0))"), "\xff");
  EXPECT_EQ(page.bytes_of("T.decompress(T.compress('not bytes', 'gz'), 'gz')"), "") << "a string is no bytes";
  script_test::expect_evals(
      page, {
                {"T.decode(T.decompress(T.compress(equal))) === 'e'.repeat(1000)", "true"},
                {"T.decode(T.decompress(T.compress(one), 'lzf'))", "z"},
                {"T.decompress(new ArrayBuffer(0)).byteLength + T.decompress('text', 'gz').byteLength", "0"},
                {"T.compress(equal, 'gz').byteLength < 100 && new Uint8Array(T.compress(equal, 'gz'))[0] == 0x1f && "
                 "new Uint8Array(T.compress(equal, 'gz'))[1] == 0x8b",
                 "true"},
                {"new Uint8Array(T.compress(equal, 'gzip'))[0] == 0x78", "true"},
            });
}

// Each entry: a script making the bytes, the method, and the error expected.
TEST(TrovexBytes, DamagedCutAndOversizedDataThrow) {
  trovex_page page;
  page.set_bytes("equal", std::string(1000, 'e'));
  // The LZF rows fail in different ways: three bytes cannot hold the four-byte length, and control
  // byte 200 refers back before anything was written. A claim of 65,536 bytes from 3 exceeds 3 *
  // 88 = 264. The 4,000,000-byte stream passes that ratio, so its claim of 0x10000001 bytes meets
  // the 256 MiB limit instead.
  struct {
    const char* bytes;
    const char* method;
    const char* error;
  } cases[] = {
      {"new Uint8Array([0, 0, 3])", "", "damaged compressed data"},
      {"T.compress(new Uint8Array(200).map((_, i) => i % 100)).slice(0, 50)", "", "damaged compressed data"},
      {"new Uint8Array([0, 0, 0, 9, 200, 1, 2])", "", "damaged compressed data"},
      // More than 88 bytes for each byte of the stream, and more than 256 MiB.
      {"new Uint8Array([0, 1, 0, 0, 1, 2, 3])", "", "compressed data too large"},
      {"(() => { let a = new Uint8Array(4000004); a.set([0x10, 0, 0, 1]); return a; })()", "", "compressed data too large"},
      {"T.compress(equal, 'gz').slice(0, 20)", "gz", "damaged compressed data"},
      {"T.compress(equal, 'gzip').slice(0, 10)", "gzip", "damaged compressed data"},
      {"new Uint8Array([1, 2, 3, 4, 5])", "gz", "damaged compressed data"},
      {"T.compress(equal, 'gz')", "gzip", "damaged compressed data"},
  };
  for (const auto& c : cases) {
    // When nothing is thrown, the script's value is 'no error', so a missing refusal shows up as a
    // mismatch.
    std::string script = std::string("try { T.decompress(") + c.bytes + ", '" + c.method +
                         "'); 'no error' } catch (e) { e.name + ': ' + e.message }";
    EXPECT_EQ(page.eval(script.c_str()), std::string("TypeError: ") + c.error) << c.bytes << " as '" << c.method << "'";
  }
}

TEST(TrovexBytes, DecompressionStopsAtItsBound) {
  std::string zeros(64 * 1024, '\0');
  // Shared by all rounds on purpose: from the second round on it still holds the previous output,
  // so the emptiness check also shows that a refusal clears old contents.
  tool::array<uint8_t> out;
  for (qjs::compression_method m :
       {qjs::compression_method::lzf_frame, qjs::compression_method::gzip, qjs::compression_method::zlib}) {
    tool::array<uint8_t> packed;
    ASSERT_TRUE(qjs::compress_bytes(m, tool::bytes(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size()), packed));
    EXPECT_EQ(qjs::decompress_bytes(m, packed.to_slice(), out, zeros.size() - 1), qjs::decompress_result::too_large)
        << int(m);
    EXPECT_TRUE(out.is_empty()) << int(m);
    // The bound is inclusive: 65,535 refuses these 65,536 bytes and 65,536 accepts them.
    EXPECT_EQ(qjs::decompress_bytes(m, packed.to_slice(), out, zeros.size()), qjs::decompress_result::ok) << int(m);
    EXPECT_EQ(out.length(), zeros.size()) << int(m);
  }
  EXPECT_EQ(qjs::max_decompressed_size, size_t(256) << 20);
}

}  // namespace
