// The plain editor's files: saved as UTF-8 lines joined by CR LF (lines without a text node included),
// only with the file bit of the script features, by replacement (a save that fails keeps the
// old file and answers false); loaded back split at CR LF, CR or LF; a 5 MB file loaded and
// saved again is the same file, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "api/engine_options.h"
#include "plaintext_page.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace {

// A page of this machine's files: remote pages get no file access.
struct local_plaintext_page : controls_test::plaintext_page {
  // The base constructor has built the page and placed the text by the time the address changes to
  // a file: URL; the tests load and save only after that.
  explicit local_plaintext_page(const std::u16string& text = u"", const std::string& attributes = "")
      : plaintext_page(text, attributes) {
    page.doc->set_url(tool::url(tool::chars("file:///tmp/page.htm")));
  }
};
using save_result = html::behavior::plaintext_ctl::save_result;
namespace fs = std::filesystem;

// Gives the raw bytes as a string, so expected contents can be written as literals with their CR
// LF and UTF-8 bytes visible.
std::string saved_bytes_of(const fs::path& path) {
  auto bytes = test_support::file_bytes(path.c_str());
  return std::string(bytes.begin(), bytes.end());
}

// The file bit of engine option 8 for one test.
class file_bit_scope {
public:
  // The old value is read in the initializer, before the body overwrites it.
  explicit file_bit_scope(uint64_t bits) : saved_(engine_api::get_engine_option(engine_api::option::script_features)) {
    engine_api::store_engine_option(engine_api::option::script_features, bits);
  }
  // Restores the option on each way out of the scope, an early return from a failed ASSERT
  // included, so later tests see the former value.
  ~file_bit_scope() { engine_api::store_engine_option(engine_api::option::script_features, saved_); }

private:
  uint64_t saved_;
};

// Widens the path byte by byte without escaping, so it suits plain ASCII paths.
std::u16string file_url_of(const fs::path& path) {
  std::string url = "file://" + path.string();
  return std::u16string(url.begin(), url.end());
}

// Loads the file through the view and waits for its lines to replace the marker line.
void load_into(local_plaintext_page& p, const fs::path& path) {
  // Kept in a variable because the slice passed to load_text points into it.
  const std::u16string url = file_url_of(path);
  ASSERT_TRUE(p.editor->load_text(p.v(), tool::wchars(url.data(), url.size())));
  // The page must start with the single line "unloaded", or the loop ends at once. It gives up
  // after 400 rounds, at least 2 seconds of sleeping, and leaves the marker in place, so callers
  // have to check what they got.
  for (int i = 0; i < 400 && p.lines() == "'unloaded'"; ++i) {
    p.settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(PlaintextFiles, SavesLinesAsCrLfAndOnlyWhenFilesArePermitted) {
  winapi_test::temp_folder folder;
  const fs::path target = folder.path() / "out.txt";
  struct {
    const char* name;
    std::initializer_list<const char16_t*> lines;
    // Stored as the whole option value: 1 has the file bit set, while 2 is not zero but lacks it,
    // which shows that this one bit decides.
    uint64_t features;
    // Null means that the target does not exist before the save.
    const char* existing;
    save_result result;
    const char* bytes;
  } cases[] = {
      {"two lines are four bytes", {u"a", u"b"}, 1, nullptr, save_result::saved, "a\r\nb"},
      {"a line without a text node is an empty line", {u"a", nullptr, u"b"}, 1, nullptr, save_result::saved,
       "a\r\n\r\nb"},
      {"an existing file is replaced", {u"\u00e9"}, 1, "old content", save_result::saved, "\xc3\xa9"},
      {"no file bit, nothing written", {u"a"}, 2, "old content", save_result::not_permitted, "old content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so the file of the case before has to go first.
    fs::remove(target);
    if (c.existing) std::ofstream(target, std::ios::binary) << c.existing;
    file_bit_scope features(c.features);
    local_plaintext_page p;
    p.set_lines(c.lines);
    // Both temporaries live until the full expression ends, so the pointer into the first holds
    // during the call.
    EXPECT_EQ(p.editor->save_text(tool::wchars(file_url_of(target).data(), file_url_of(target).size())), c.result);
    // For a replaced file the two bytes of the new text must be all there is, with nothing left of
    // the 11 old ones. For the case without permission these are the old bytes.
    EXPECT_EQ(saved_bytes_of(target), c.bytes);
  }
}

TEST(PlaintextFiles, AFailedSaveKeepsTheOldFileAndSaysSo) {
  winapi_test::temp_folder folder;
  file_bit_scope features(1);
  // A folder under the target's own name, which a file cannot replace.
  const fs::path folder_in_the_way = folder.path() / "taken";
  fs::create_directory(folder_in_the_way);
  const fs::path read_only = folder.path() / "kept.txt";
  std::ofstream(read_only, std::ios::binary) << "old";
  // On Linux, renaming over a file asks for write permission on its folder and not on the file, so
  // a replacing save cannot rely on the rename to refuse this one.
  fs::permissions(read_only, fs::perms::owner_read);
  local_plaintext_page p(u"new");
  // The other two targets fail for want of a place to write: a parent folder that does not exist,
  // and /proc, where ordinary files cannot be created.
  for (const fs::path& target : {folder_in_the_way, read_only, folder.path() / "gone" / "x.txt", fs::path("/proc/velko.txt")}) {
    SCOPED_TRACE(target.string());
    EXPECT_EQ(p.editor->save_text(tool::wchars(file_url_of(target).data(), file_url_of(target).size())), save_result::failed);
  }
  EXPECT_EQ(saved_bytes_of(read_only), "old");
  EXPECT_TRUE(fs::is_directory(folder_in_the_way));
  tool::value out;
  const std::u16string read_only_url = file_url_of(read_only);
  tool::value argument = tool::value::make_string(tool::wchars(read_only_url.data(), read_only_url.size()));
  // The call itself counts as handled although the save fails; a script learns of the failure from
  // the returned error string.
  ASSERT_TRUE(p.editor->call_method_by_name(p.v(), p.root(), "saveDocument", &argument, 1, out));
  EXPECT_EQ(test_support::ascii(out.to_string()), "failed to save document");
  EXPECT_TRUE(out.is_error_string());
}

TEST(PlaintextFiles, LoadsSplitAtEverySeparatorAndSavesBack) {
  winapi_test::temp_folder folder;
  file_bit_scope features(1);
  const fs::path source = folder.path() / "in.txt", saved = folder.path() / "saved.txt";
  // The literal is split after the byte-order mark because a hex escape takes in all hex digits
  // that follow, and the a would become part of it. The closing CR LF gives a fifth, empty line.
  std::ofstream(source, std::ios::binary) << "\xef\xbb\xbf" "a\r\nb\nc\rd\r\n";
  local_plaintext_page p(u"unloaded");
  load_into(p, source);
  EXPECT_EQ(p.lines(), "'a'|'b'|'c'|'d'|''") << "the byte-order mark dropped, every separator one";
  EXPECT_EQ(p.editor->save_text(tool::wchars(file_url_of(saved).data(), file_url_of(saved).size())), save_result::saved);
  // Mixed separators come back as CR LF, and the empty last line yields the CR LF at the end. The
  // byte-order mark is not written again.
  EXPECT_EQ(saved_bytes_of(saved), "a\r\nb\r\nc\r\nd\r\n");

  local_plaintext_page missing(u"kept");
  const std::u16string gone = file_url_of(folder.path() / "gone.txt");
  // True says that the load was started, not that the file exists; the failure shows later, as
  // content left as it was.
  ASSERT_TRUE(missing.editor->load_text(missing.v(), tool::wchars(gone.data(), gone.size())));
  missing.settle();
  EXPECT_EQ(missing.lines(), "'kept'") << "a failed load leaves the content, and nothing is read as markup";
}

TEST(PlaintextFiles, AFiveMegabyteFileComesBackByteForByte) {
  winapi_test::temp_folder folder;
  file_bit_scope features(1);
  const fs::path source = folder.path() / "big.txt", saved = folder.path() / "big-saved.txt";
  {
    // The inner block closes the stream, so the whole file is written out before it is loaded.
    std::ofstream out(source, std::ios::binary);
    // One-, two- and four-byte UTF-8 characters, the last a surrogate pair in UTF-16, besides a
    // tab and leading spaces that must survive.
    const char* samples[] = {"plain ascii words and numbers 12345", "", "caf\xc3\xa9 na\xc3\xafve", "\xf0\x9d\x84\x9e clef",
                             "\ttabbed\tline", "    indented"};
    size_t written = 0;
    for (size_t i = 0; written < 5 * 1024 * 1024; ++i) {
      std::string line = std::string(samples[i % 6]) + " " + std::to_string(i);
      // Long lines, but well under the 24000 characters at which a line is cut; a cut line would
      // be saved with an extra CR LF and the files would differ.
      if (i % 97 == 0) line += std::string(3000, 'w');
      out << line << "\r\n";
      written += line.size() + 2;
    }
    // Without a separator at its end, the file also shows that saving adds none.
    out << "last line without an end";
  }
  // With display: none the element gets no boxes, so its many lines need no layout.
  local_plaintext_page p(u"unloaded", "style=\"display: none\"");
  load_into(p, source);
  // A load that timed out leaves the one marker line, and comparing the files would then be
  // pointless.
  ASSERT_NE(p.editor->line_count(), 1);
  EXPECT_EQ(p.editor->save_text(tool::wchars(file_url_of(saved).data(), file_url_of(saved).size())), save_result::saved);
  std::string command = "cmp -s '" + source.string() + "' '" + saved.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "cmp finds the files equal";
}

}  // namespace
