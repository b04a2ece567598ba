/*
 * Checks the cabinet, an in-memory set of named items, as both a reader and a writer of zip
 * archives. Reading takes fixtures made by outside tools, whole, encrypted or damaged, and
 * compares the items kept, their order and the damaged flag. Writing pulls entries from a producer
 * until it answers false; the result then goes through the system's unzip, back into a cabinet,
 * and through minizip directly. Reading stops at the first entry that fails or would pass the size
 * bound, and the items read before it remain.
 */
#include "tool/codecs/cabinet.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tool/codecs/zip_memory_file.h"
#include "support/source_tree.h"

namespace {

using tool::array;
using tool::bytes;
using tool::cabinet;

array<uint8_t> zip_fixture(const char* name) {
  std::string path = test_source_path(std::string("tool/codecs/fixtures/zip/") + name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return array<uint8_t>(bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

// Missing items and folders come back as marker texts, so that one string comparison covers
// presence, kind and content.
std::string item_text(const cabinet& c, const char* name) {
  bytes data;
  bool directory = false;
  if (!c.get_item(name, data, directory)) return "<missing>";
  if (directory) return "<dir>";
  return std::string(reinterpret_cast<const char*>(data.start), data.length);
}

// Must equal the text packed as dir/b.txt in basic.zip byte for byte; a change here needs a new
// fixture.
std::string b_txt() {
  std::string s;
  for (int i = 1; i <= 200; ++i) s += "line " + std::to_string(i) + " of a compressible file inside a folder\n";
  return s;
}

// Writes the bytes to a temporary file and runs the command on it; answers the exit status.
int run_on_file(const std::string& command, bytes data) {
  // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
  // string literal.
  char path[] = "/tmp/velko-zip-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_EQ(write(fd, data.start, data.length), ssize_t(data.length));
  close(fd);
  int status = std::system((command + " " + path + " > /dev/null 2>&1").c_str());
  unlink(path);
  return status;
}

struct entry {
  const char* name;
  std::string data;
  uint32_t attributes;
};

// A producer over a list of entries.
struct entries {
  std::vector<entry> list;
  // Never rewound, so a producer with entries serves one write; a second would get no entries.
  size_t next = 0;
  bool operator()(tool::string& name, array<uint8_t>& data, uint32_t& attributes) {
    if (next == list.size()) return false;
    const entry& e = list[next++];
    name = e.name;
    data = array<uint8_t>(bytes(reinterpret_cast<const uint8_t*>(e.data.data()), e.data.size()));
    attributes = e.attributes;
    return true;
  }
};

TEST(Cabinet, reads_what_the_zip_tool_wrote) {
  tool::handle<cabinet> c = new cabinet;
  // Returns the item count: a.txt, dir/, dir/b.txt, stored.bin and empty/ make 5, folders
  // included.
  EXPECT_EQ(c->open_from_memory(zip_fixture("basic.zip"), nullptr), 5u);
  EXPECT_FALSE(c->damaged());
  EXPECT_EQ(item_text(*c, "a.txt"), "hello from the zip tool\n");
  EXPECT_EQ(item_text(*c, "dir/"), "<dir>");
  EXPECT_EQ(item_text(*c, "empty/"), "<dir>");
  EXPECT_TRUE(item_text(*c, "dir/b.txt") == b_txt()) << "a file under a folder keeps its folder part";
  // The explicit length of 10 matters, because the text starts with a zero byte that would
  // otherwise end it at once.
  EXPECT_EQ(item_text(*c, "stored.bin"), std::string("\0\1\2\3stored", 10));
  EXPECT_EQ(item_text(*c, "b.txt"), "<missing>");
  EXPECT_EQ(c->item_at(1)->name, "dir/") << "items in archive order";
  EXPECT_EQ(c->item_at(1)->directory, 1);
  // The shift binds tighter than the mask: the upper 16 bits hold the mode, and 0777 drops the
  // file type bits from it.
  EXPECT_EQ(c->item_at(0)->attributes >> 16 & 0777, 0644u) << "Unix mode in the external attributes";
}

TEST(Cabinet, encrypted_entries_stop_reading) {
  // Debian's minizip is built without decryption: an encrypted entry cannot be opened with a
  // password, and without one its bytes fail their check.
  for (const char* password : {"secret", "wrong", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(password ? password : "null");
    tool::handle<cabinet> c = new cabinet;
    EXPECT_EQ(c->open_from_memory(zip_fixture("secret.zip"), password), 0u);
    EXPECT_TRUE(c->damaged());
  }
}

TEST(Cabinet, damaged_entries_are_not_kept) {
  array<uint8_t> zip = zip_fixture("basic.zip");
  tool::handle<cabinet> good = new cabinet;
  // Opens a copy, since zip itself is altered below. This first pass shows that the fixture reads
  // well before the damage.
  good->open_from_memory(array<uint8_t>(zip), nullptr);
  bytes a;
  bool directory;
  ASSERT_TRUE(good->get_item("a.txt", a, directory));

  // Flip a byte inside dir/b.txt's compressed data: it fails to inflate or its CRC check.
  std::string s(reinterpret_cast<const char*>(zip.data()), zip.length());
  size_t header = s.find("dir/b.txt");
  ASSERT_NE(header, std::string::npos);
  // The search finds the first occurrence of the name, the one in the local header ahead of the
  // data; the central directory repeats it near the end. 9 is the length of "dir/b.txt", and 40
  // more bytes lead into the compressed data.
  zip[header + 9 + 40] ^= 0x21;
  tool::handle<cabinet> c = new cabinet;
  EXPECT_EQ(c->open_from_memory(static_cast<array<uint8_t>&&>(zip), nullptr), 2u) << "a.txt and dir/";
  EXPECT_TRUE(c->damaged());
  EXPECT_EQ(item_text(*c, "dir/b.txt"), "<missing>");
  EXPECT_EQ(item_text(*c, "stored.bin"), "<missing>") << "reading stopped";
}

TEST(Cabinet, bytes_that_are_not_a_zip_archive_add_nothing) {
  tool::handle<cabinet> c = new cabinet;
  // The item added by hand makes the counts below 1: open_from_memory answers the cabinet's total,
  // not how many items it has just read.
  c->add_item("kept", array<uint8_t>(), 0, false);
  const char text[] = "PK\3\4 but nothing more";
  EXPECT_EQ(c->open_from_memory(array<uint8_t>(bytes(reinterpret_cast<const uint8_t*>(text), sizeof text)), nullptr), 1u);
  EXPECT_EQ(c->open_from_memory(array<uint8_t>(), nullptr), 1u);
  EXPECT_FALSE(c->damaged());
}

TEST(Cabinet, add_item_replaces_in_place) {
  tool::handle<cabinet> c = new cabinet;
  c->add_item("a", array<uint8_t>({1}), 0, false);
  c->add_item("b", array<uint8_t>({2}), 0, false);
  c->add_item("a", array<uint8_t>({3}), 7, false);
  // The second "a" takes over slot 0 with its data and attributes, so "b" stays at index 1.
  ASSERT_EQ(c->item_count(), 2u);
  EXPECT_EQ(c->item_at(0)->data[0], 3);
  EXPECT_EQ(c->item_at(0)->attributes, 7u);
}

TEST(Cabinet, written_archives_pass_unzip_and_read_back) {
  std::string big(100000, 'z');
  // Attributes carry the Unix mode in their upper 16 bits, hence the shifts. The repeated name and
  // the empty file are there to test the reader as well as the writer.
  entries producer{{{"first.txt", "one", 0644u << 16},
                    {"folder/second.txt", big, 0600u << 16},
                    {"first.txt", "duplicate", 0},
                    {"empty.txt", "", 0}}};
  array<uint8_t> zip = cabinet::write_to_memory(producer);
  ASSERT_GT(zip.length(), 0u);
  EXPECT_EQ(run_on_file("unzip -tq", zip), 0) << "local headers patched in place";

  tool::handle<cabinet> c = new cabinet;
  // Four entries were written, but the repeated "first.txt" adds no item, which leaves 3.
  EXPECT_EQ(c->open_from_memory(array<uint8_t>(zip), nullptr), 3u);
  EXPECT_EQ(item_text(*c, "first.txt"), "one") << "the first entry of a name wins";
  EXPECT_TRUE(item_text(*c, "folder/second.txt") == big);
  EXPECT_EQ(item_text(*c, "empty.txt"), "");

  // Every entry carries the same time stamp.
  tool::zip_memory_file file{array<uint8_t>(zip)};
  // The table's callbacks serve the bytes from file, so unzOpen2 needs no path, and file has to
  // outlive the open archive.
  zlib_filefunc_def table;
  file.fill_table(table);
  unzFile archive = unzOpen2(nullptr, &table);
  ASSERT_NE(archive, nullptr);
  std::vector<uLong> stamps;
  for (int r = unzGoToFirstFile(archive); r == UNZ_OK; r = unzGoToNextFile(archive)) {
    unz_file_info info;
    unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    stamps.push_back(info.dosDate);
    // Only the first entry's attributes are compared with a fixed value here.
    EXPECT_EQ(info.external_fa, stamps.size() == 1 ? 0644u << 16 : info.external_fa);
  }
  unzClose(archive);
  // Minizip sees all 4 entries: the writer keeps the duplicate, and it is the cabinet that drops
  // it on reading.
  ASSERT_EQ(stamps.size(), 4u);
  for (uLong s : stamps) EXPECT_EQ(s, stamps[0]);
}

TEST(Cabinet, write_to_file) {
  char path[] = "/tmp/velko-zip-out-XXXXXX";
  // mkstemp creates the file to reserve its name; the descriptor is closed at once because
  // write_to_file opens by path.
  close(mkstemp(path));
  entries producer{{{"a.txt", "alpha", 0}, {"b/c.txt", std::string(5000, 'c'), 0}}};
  EXPECT_TRUE(cabinet::write_to_file(path, producer));
  EXPECT_EQ(std::system((std::string("unzip -tq ") + path + " > /dev/null").c_str()), 0);
  unlink(path);

  entries none{{}};
  // An unopenable path gives false. The producer has no entries to use up, so the next call can
  // take it again.
  EXPECT_FALSE(cabinet::write_to_file("/nonexistent-folder/x.zip", none));
  array<uint8_t> empty = cabinet::write_to_memory(none);
  ASSERT_EQ(empty.length(), 22u) << "an archive of no entries is its end record";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(empty.data()), 4), "PK\5\6");
}

// The bound stops reading at the entry that would pass it; what was read before stays.
TEST(Cabinet, ReadingStopsAtTheUnpackedBound) {
  entries list{{{"a.txt", std::string(1000, 'a'), 0}, {"b.txt", std::string(5000, 'b'), 0}, {"c.txt", "c", 0}}};
  array<uint8_t> zip = cabinet::write_to_memory(list);
  tool::handle<cabinet> whole(new cabinet);
  // The sizes add up to 1000 + 5000 + 1 = 6001, so a total equal to the bound is still allowed.
  EXPECT_EQ(whole->open_from_memory(array<uint8_t>(zip), nullptr, 6001), 3u);
  EXPECT_FALSE(whole->damaged());
  tool::handle<cabinet> bounded(new cabinet);
  // After a.txt 1000 bytes are used, and b.txt would bring them to 6000, one past 5999. c.txt
  // would fit but is not reached.
  EXPECT_EQ(bounded->open_from_memory(array<uint8_t>(zip), nullptr, 5999), 1u);
  EXPECT_TRUE(bounded->damaged());
  EXPECT_EQ(item_text(*bounded, "b.txt"), "<missing>");
}

}  // namespace
