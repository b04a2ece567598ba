/*
 * Checks that tool::mm_file gives back a file's exact bytes and path for plain paths, file URLs
 * and symbolic links, and that refused files leave no handle open. Each test works in a fresh
 * temporary folder that the fixture creates and removes: make() writes an input file there, and
 * text_of() and path_of() turn what open() stored into strings to compare. Paths go in as UTF-16
 * and are compared as UTF-8. Some tests open a second file on the same object without closing the
 * first, so they also rely on open() replacing it.
 */
#include "tool/os/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tool/text/text_ops.h"

namespace {

namespace fs = std::filesystem;

class MappedFile : public ::testing::Test {
protected:
  MappedFile() {
    // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
    // modifiable string.
    std::string pattern = (fs::temp_directory_path() / "velko-mm-XXXXXX").string();
    // Resolved to its canonical form because open() reports the final path: a temporary folder
    // reached through a link would otherwise fail the path comparisons.
    folder_ = fs::canonical(mkdtemp(pattern.data()));
  }
  ~MappedFile() override { fs::remove_all(folder_); }
  fs::path make(const std::string& name, const std::string& content) {
    fs::path p = folder_ / name;
    // Lets a name carry subfolders, as "real/target.txt" does.
    fs::create_directories(p.parent_path());
    // The unnamed stream is destroyed at the end of this statement, so the content is written out
    // before the caller opens the file.
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  static std::string text_of(const tool::mm_file& f) { return std::string(reinterpret_cast<const char*>(f.data), f.size); }
  static std::string path_of(const tool::mm_file& f) { return tool::to_utf8_bom(f.path, false).c_str(); }
  fs::path folder_;
};

TEST_F(MappedFile, maps_paths_and_file_urls) {
  fs::path plain = make("plain.txt", "plain bytes");
  tool::mm_file f;
  ASSERT_NE(f.open(plain.u16string().c_str()), nullptr);
  EXPECT_EQ(text_of(f), "plain bytes");
  EXPECT_EQ(path_of(f), plain.string());

  fs::path spaced = make("with space \xC3\xA4.txt", "url bytes");
  std::u16string url = u"file://" + folder_.u16string() + u"/with%20space%20%C3%A4.txt";
  ASSERT_NE(f.open(url.c_str()), nullptr) << "reopening closes the first file";
  EXPECT_EQ(text_of(f), "url bytes");
  EXPECT_EQ(path_of(f), spaced.string());
}

TEST_F(MappedFile, refuses_missing_empty_and_huge_files) {
  tool::mm_file f;
  EXPECT_EQ(f.open((folder_ / "missing").u16string().c_str()), nullptr);
  EXPECT_EQ(f.open(make("empty", "").u16string().c_str()), nullptr);
  EXPECT_EQ(f.file, nullptr) << "every handle closed";
  EXPECT_EQ(f.mapping, nullptr);

  fs::path huge = make("huge", "");
  // The size is 4294967306 bytes, whose low 32 bits are just 10; a check of those bits alone would
  // take this for a ten-byte file.
  ASSERT_EQ(truncate(huge.c_str(), (off_t(1) << 32) + 10), 0) << "sparse: no disk space used";
  EXPECT_EQ(f.open(huge.u16string().c_str()), nullptr) << "4 GiB or more";
  EXPECT_EQ(f.file, nullptr);
}

TEST_F(MappedFile, close_twice_and_never_opened) {
  tool::mm_file never;
  EXPECT_FALSE(never.close());
  tool::mm_file f;
  ASSERT_NE(f.open(make("x", "x").u16string().c_str()), nullptr);
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.close());
  EXPECT_EQ(f.data, nullptr);
}

TEST_F(MappedFile, path_is_the_final_path) {
  fs::path target = make("real/target.txt", "t");
  fs::create_symlink(target, folder_ / "link.txt");
  tool::mm_file f;
  ASSERT_NE(f.open((folder_ / "link.txt").u16string().c_str()), nullptr);
  EXPECT_EQ(path_of(f), target.string()) << "links resolved";
  ASSERT_NE(f.open((folder_ / "link.txt").u16string().c_str(), false), nullptr);
  EXPECT_EQ(path_of(f), (folder_ / "link.txt").string()) << "without the final path: the path opened";

  // A final path longer than the first 260-character buffer.
  fs::path deep = folder_;
  // Six names of 60 letters with their separators add 366 characters, while each single name stays
  // short enough for common file systems.
  for (int i = 0; i < 6; ++i) deep /= std::string(60, char('a' + i));
  fs::path long_file = make((deep / "long.txt").lexically_relative(folder_).string(), "long");
  ASSERT_GT(long_file.string().size(), 260u);
  ASSERT_NE(f.open(long_file.u16string().c_str()), nullptr);
  EXPECT_EQ(path_of(f), long_file.string());
}

// Small files are read into memory, larger ones mapped; both read the same.
TEST_F(MappedFile, SmallFilesAreReadAndLargeOnesMapped) {
  // The two sizes sit on either side of the limit: exactly read_limit bytes leave the mapping
  // handle null, one byte more sets it.
  std::string small(tool::mm_file::read_limit, 's');
  std::string large(tool::mm_file::read_limit + 1, 'l');
  tool::mm_file f;
  ASSERT_NE(f.open(make("small", small).u16string().c_str()), nullptr);
  EXPECT_EQ(f.mapping, nullptr);
  EXPECT_EQ(text_of(f), small);
  ASSERT_NE(f.open(make("large", large).u16string().c_str()), nullptr);
  EXPECT_NE(f.mapping, nullptr);
  EXPECT_EQ(text_of(f), large);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(f.data, nullptr);
}

}  // namespace
