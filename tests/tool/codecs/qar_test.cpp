/*
 * Builds small archives in memory with the writer, opens them with the reader and checks what
 * lookups by name and by number give back. The archive fixture keeps the written bytes next to the
 * reader, so a test can overwrite a field, call reopen() and look again. A few cases skip the
 * writer and spell out the bytes by hand to reach states it would not produce. The last two tests
 * turn to the writer, whose refusals show up as a false write() with an error text, not at add().
 */
#include "tool/codecs/qar.h"

#include <gtest/gtest.h>

#include <string>

#include "support/strings.h"
#include "tool/codecs/byte_order.h"
#include "tool/codecs/qar_writer.h"
#include "tool/text/text_ops.h"

namespace {

using tool::bytes;
using tool::wchars;

// The length runs to the first zero byte, and the slice borrows the characters; the callers pass
// literals or constants, which outlive it.
bytes text(const char* s) { return bytes(reinterpret_cast<const uint8_t*>(s), std::char_traits<char>::length(s)); }
using test_support::str;

// The same rule four times over, so that packing has repeats to shorten and the entry ends up
// smaller than its text.
const char* const css = "body { color: red; } body { color: red; } body { color: red; } body { color: red; }";

struct archive {
  tool::array<uint8_t> data;
  // Declared after data and so released before it: stored entries are served as slices of data,
  // which must stay in place while the reader is used.
  tool::handle<tool::qar> reader = new tool::qar;

  explicit archive(tool::qar_writer& w) {
    EXPECT_TRUE(w.write(data)) << w.error().c_str();
    EXPECT_TRUE(reader->open(data));
  }
  // Byte position of entry k's record (from 0).
  size_t record(size_t k) const {
    // Magic and node count take 8 bytes, each node 8, the entry count 4 and each record 12. With 2
    // nodes, record 1 starts at 12 + 16 + 12 = 40. A record holds three 32-bit fields: position,
    // stored length, and unpacked length, which is 0 for a stored entry.
    return 12 + 8 * size_t(u32(4)) + 12 * k;
  }
  // Writes the low byte first, as load_le32 reads it: 0x01020304 becomes 04 03 02 01.
  void set_u32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + i] = uint8_t(v >> (8 * i));
  }
  uint32_t u32(size_t at) const { return tool::load_le32(data.data() + at); }
  // Needed after an edit to data and before the next lookup, so that the reader starts from the
  // changed tables.
  void reopen() { EXPECT_TRUE(reader->open(data)); }
};

// The names cover the awkward spots of the lookup: one that is a prefix of another, "#" with and
// without something after it, letters outside ASCII, a character that takes two UTF-16 units, and
// an entry with no bytes.
tool::qar_writer sample() {
  tool::qar_writer w;
  w.add(u"master-base.css", text(css));             // packed
  w.add(u"images/logo.png", text("\x89PNG..."), false);  // stored
  w.add(u"col", text("C"));
  w.add(u"colspan", text("CS"));
  w.add(u"#", text("hash"));
  w.add(u"#1a", text("hash-1a"));
  w.add(u"Ärger/Σίσυφο.TXT", text("greek"));
  w.add(u"\U0001D49C.txt", text("astral"));
  w.add(u"empty", text(""));
  return w;
}

TEST(Qar, lookups_by_name) {
  tool::qar_writer w = sample();
  archive a(w);
  struct {
    const char16_t* name;
    const char* expected;  // null: not found
  } cases[] = {
      {u"master-base.css", css},
      {u"Master-Base.CSS", css},
      {u"./master-base.css", css},
      {u"x/../master-base.css", css},
      {u"images/./x/../../master-base.css", css},
      // a name that climbs above the archive's top or its root names nothing in it
      {u"../master-base.css", nullptr},
      {u"/../master-base.css", nullptr},
      {u"images/LOGO.png", "\x89PNG..."},
      {u"master", nullptr},
      {u"master-base.css/", nullptr},
      {u"", nullptr},
      {u"/", nullptr},
      {u"col", "C"},
      {u"colspan", "CS"},
      {u"cols", nullptr},
      {u"#", "hash"},
      {u"#1a", "hash-1a"},
      {u"ärger/σίσυφο.txt", "greek"},
      {u"ÄRGER/ΣΊΣΥΦΟ.txt", "greek"},
      {u"\U0001D49C.TXT", "astral"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tool::to_utf8_bom(c.name, false).c_str());
    bytes found = a.reader->get(c.name);
    // A null start is the sign of a missing name. The length could not tell, since the stored
    // empty entry has length 0 as well.
    if (c.expected)
      EXPECT_EQ(str(found), c.expected);
    else
      EXPECT_EQ(found.start, nullptr);
  }
  bytes empty = a.reader->get(u"empty");
  EXPECT_EQ(empty.length, 0u) << "a stored empty file is found, with no bytes";
}

TEST(Qar, lookups_by_number) {
  tool::qar_writer w = sample();
  archive a(w);
  size_t m = a.reader->entry_count();
  // Nine entries make 0 to 8 the valid numbers, so 9 is the nearest one that must fail.
  ASSERT_EQ(m, 9u);
  EXPECT_EQ(str(a.reader->get(u"#0")), "hash") << "entries are in name order";
  EXPECT_EQ(str(a.reader->get_by_index(0)), "hash");
  // In name order "#" comes first, "#1a" second and "col" third, whatever order sample() added
  // them in.
  EXPECT_EQ(str(a.reader->get(u"#2")), "C");
  EXPECT_EQ(a.reader->get(tool::ustring(u"#") + wchars(u"9")).start, nullptr) << "#M is one past the last";
  EXPECT_EQ(a.reader->get_by_index(uint32_t(m)).start, nullptr);
  EXPECT_EQ(a.reader->get(u"#99999").start, nullptr);
}

TEST(Qar, stored_entries_are_slices_packed_ones_are_cached) {
  tool::qar_writer w = sample();
  archive a(w);
  bytes png = a.reader->get(u"images/logo.png");
  EXPECT_GE(png.start, a.data.data());
  EXPECT_LE(png.end(), a.data.data() + a.data.length());
  // A different spelling has to lead to the same bytes in the archive, not to a copy.
  EXPECT_EQ(a.reader->get(u"IMAGES/logo.png").start, png.start);

  // The third field of a record is 0 for a stored entry. The css text has to stay packed in
  // sample(), as it is what ends this loop.
  size_t k = 0;
  while (a.u32(a.record(k) + 8) == 0) ++k;  // the first packed entry
  bytes packed = a.reader->get_by_index(uint32_t(k));
  EXPECT_EQ(str(packed), css);
  EXPECT_EQ(packed.length, a.u32(a.record(k) + 8));
  EXPECT_LT(a.u32(a.record(k) + 4), packed.length) << "stored smaller than unpacked";
  // Unpacked bytes live in a buffer outside the archive; the next line asks by name and must get
  // that same buffer.
  EXPECT_TRUE(packed.start < a.data.data() || packed.start >= a.data.data() + a.data.length());
  EXPECT_EQ(a.reader->get(u"master-base.css").start, packed.start) << "decoded once";
}

TEST(Qar, opening_checks_the_magic_and_the_counts) {
  tool::handle<tool::qar> q = new tool::qar;
  // The smallest archive that opens: 4 bytes of magic, a node count of 0 and an entry count of 0.
  const uint8_t empty_archive[] = {'Q', 'A', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(q->open(bytes(empty_archive, sizeof empty_archive)));
  EXPECT_EQ(q->entry_count(), 0u);
  EXPECT_EQ(q->get(u"x").start, nullptr);

  // The huge counts matter for the size sums. In 32 bits, 12 + 8 * 0xFFFFFFFF wraps to 4 and 12 +
  // 12 * 0x7FFFFFFF wraps to 0, and both would seem to fit in the 12 bytes given.
  struct {
    const char* name;
    std::basic_string<uint8_t> data;
  } refused[] = {
      {"short", {'Q', 'A', 'r'}},
      {"old magic", {'D', 'O', 'v', 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"magic without its zero", {'Q', 'A', 'r', 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"no node count", {'Q', 'A', 'r', 0, 0, 0}},
      {"huge node count", {'Q', 'A', 'r', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {"huge entry count", {'Q', 'A', 'r', 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"entry table cut short", {'Q', 'A', 'r', 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    tool::handle<tool::qar> r = new tool::qar;
    EXPECT_FALSE(r->open(bytes(c.data.data(), c.data.size())));
    EXPECT_EQ(r->entry_count(), 0u);
    EXPECT_EQ(r->node_count(), 0u);
  }

  EXPECT_TRUE(q->open(bytes(empty_archive, sizeof empty_archive)));
  EXPECT_FALSE(q->open(bytes(empty_archive, 3))) << "reopening empties the tables";
  EXPECT_EQ(q->entry_count(), 0u);
}

TEST(Qar, damaged_entries) {
  tool::qar_writer w;
  w.add(u"a.txt", text("stored bytes"), false);
  w.add(u"b.css", text(css));
  archive a(w);
  // Records follow name order, so "a.txt" is record 0 and "b.css" record 1. The two asserts below
  // make sure that one is stored and the other packed before any field is changed.
  size_t stored = a.record(0), packed = a.record(1);
  ASSERT_EQ(a.u32(stored + 8), 0u);
  ASSERT_NE(a.u32(packed + 8), 0u);
  uint32_t end = uint32_t(a.data.length());

  a.set_u32(stored + 4, 1000000);  // runs past the end
  a.reopen();
  bytes clipped = a.reader->get(u"a.txt");
  EXPECT_EQ(clipped.end(), a.data.data() + end) << "clipped to the end of the archive";

  // The length field still holds the 1,000,000 set above, so position and length are both out of
  // range here.
  a.set_u32(stored, end + 10);  // starts past the end
  a.reopen();
  EXPECT_EQ(a.reader->get(u"a.txt").length, 0u);

  // The true size is kept to be put back for the last case, where the stream itself is the one
  // thing wrong.
  uint32_t unpacked = a.u32(packed + 8);
  a.set_u32(packed + 8, unpacked + 1);  // the stream stops short of the declared size
  a.reopen();
  EXPECT_EQ(a.reader->get(u"b.css").start, nullptr) << "not served as good";
  EXPECT_EQ(a.reader->get(u"b.css").start, nullptr) << "nor on a second look";

  // A 3-byte copy gives at most 264 bytes, which is 88 for each stored byte; one more than that
  // can be refused from the sizes alone.
  a.set_u32(packed + 8, a.u32(packed + 4) * 88 + 1);  // larger than any stream could give
  a.reopen();
  EXPECT_EQ(a.reader->get(u"b.css").start, nullptr);

  a.set_u32(packed + 8, unpacked);
  // Nothing has been unpacked at the first byte, so a back-reference there has no earlier output
  // to copy from.
  a.data[a.u32(packed)] = 0x20;  // the stream now opens with a back-reference
  a.reopen();
  EXPECT_EQ(a.reader->get(u"b.css").start, nullptr);
}

TEST(Qar, overlapping_entries_cannot_grow_the_cache_without_bound) {
  // Three entries over the same stream: 'a', then 999 copies of 264 bytes at distance 1.
  std::basic_string<uint8_t> stream = {0, 'a'};
  for (int i = 0; i < 999; ++i) stream += {0xE0, 255, 0};
  // 1 + 999 * 264 = 263,737 bytes, out of a stream of 2 + 999 * 3 = 2,999.
  uint32_t unpacked = 1 + 999 * 264;
  std::basic_string<uint8_t> data = {'Q', 'A', 'r', 0, 0, 0, 0, 0, 3, 0, 0, 0};
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) data += uint8_t(v >> (8 * i));
  };
  for (int k = 0; k < 3; ++k) {
    // Each record names the same position: 48, just after the 12-byte header and three 12-byte
    // records.
    put(12 + 36);
    put(uint32_t(stream.size()));
    put(unpacked);
  }
  data += stream;
  tool::handle<tool::qar> q = new tool::qar;
  // The whole archive is 3,047 bytes, which at 88 to one could give 268,136. One unpacked entry
  // fits in that; two would need 527,474.
  ASSERT_TRUE(q->open(bytes(data.data(), data.size())));
  EXPECT_EQ(q->get_by_index(0).length, unpacked);
  EXPECT_EQ(q->get_by_index(1).start, nullptr) << "beyond what the archive's bytes can unpack to";
  EXPECT_EQ(q->get_by_index(0).length, unpacked) << "the first stays cached";
}

TEST(Qar, links_outside_the_tree_end_the_search) {
  tool::qar_writer w;
  w.add(u"ab", text("x"));
  archive a(w);
  // Found before the damage, so the null at the end can come from the changed link alone.
  ASSERT_EQ(str(a.reader->get(u"ab")), "x");
  // Node 0 is 'a'; point its eq link past the node count.
  a.data[8 + 4] = 0x40;
  // Read low byte first, the two bytes make 64, far beyond the few nodes that "ab" needs.
  a.data[8 + 5] = 0x00;
  a.reopen();
  EXPECT_EQ(a.reader->get(u"ab").start, nullptr);
}

TEST(Qar, cycles_in_a_damaged_tree_end_the_search) {
  // One node 'm' whose lo and hi links lead back to itself, and whose eq does too.
  const uint8_t data[] = {'Q', 'A', 'r', 0, 1, 0, 0, 0, 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  tool::handle<tool::qar> q = new tool::qar;
  ASSERT_TRUE(q->open(bytes(data, sizeof data)));
  // "a" takes the lo link and "z" the hi link, while the run of m follows eq round and round until
  // its final letter turns to lo. Without a limit the search would hang here, not fail.
  for (const char16_t* name : {u"a", u"z", u"mmmmmmmmmmmmmmmmmmmma"}) EXPECT_EQ(q->get(name).start, nullptr);
}

// "./." normalises to nothing, and "#12" would be read as an entry number. Each such entry could
// be written but not looked up by its name.
TEST(QarWriter, refuses_what_the_reader_cannot_find) {
  struct {
    const char* name;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {
      {"empty name", u"./.", nullptr},
      {"folder name", u"images/", nullptr},
      {"same name after normalising", u"a/b.css", u"A/./B.CSS"},
      {"entry number form", u"#12", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::qar_writer w;
    w.add(c.first, text("1"));
    if (c.second) w.add(c.second, text("2"));
    tool::array<uint8_t> out;
    EXPECT_FALSE(w.write(out));
    EXPECT_FALSE(w.error().is_empty());
  }
}

TEST(QarWriter, refuses_more_than_65535_nodes) {
  tool::qar_writer w;
  char16_t name[8] = u"n";
  for (int i = 0; i < 30000; ++i) {  // over 71,000 nodes
    // Digits go in lowest first, so 12 gives "n21000". With a node for each distinct prefix that
    // is 1 + 10 + 100 + 1,000 + 10,000 + 30,000, plus 30,000 to end the names: 71,111. Highest
    // digit first, the names would share more and come to 63,334, under the limit.
    for (int d = 0, v = i; d < 5; ++d, v /= 10) name[1 + d] = char16_t(u'0' + v % 10);
    w.add(name, text(""));
  }
  tool::array<uint8_t> out;
  EXPECT_FALSE(w.write(out));
  // The message must speak of nodes, so that a refusal for some other reason does not pass.
  EXPECT_NE(std::string(w.error().c_str()).find("nodes"), std::string::npos);
}

}  // namespace
