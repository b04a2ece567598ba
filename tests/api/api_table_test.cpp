// The function table: one pointer for every thread, the version word, the order of the filled
// slots, the shared entries, and the public header as a C compiler reads it.
#include "api/trovex_api.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "api/element_content_entries.h"
#include "api/element_geometry_entries.h"
#include "api/element_tree_entries.h"
#include "api/host_surface_entries.h"
#include "api/node_entries.h"
#include "api/value_entries.h"
#include "api/window_entries.h"
#include "d2d1.h"
#include "dwrite.h"

extern "C" {
// C linkage lets these names be defined in C. Each answers a size or offset as the C compiler lays
// out the public header, for the last test to compare with the C++ layout.
size_t public_header_table_size(void);
size_t public_header_value_size(void);
size_t public_header_passport_size(void);
size_t public_header_slot_offset_66(void);
}

namespace {

using namespace engine_api;

// The slot of an entry: its place in the table counted in pointer-wide cells.
template <class Member>
size_t slot_of(Member trovex_api::*member) {
  // The field arrives as a pointer to member, which offsetof does not accept, so the distance is
  // measured inside a real object. Only addresses in it are taken; its contents do not matter.
  static trovex_api probe{};
  // Dividing the byte distance by the pointer size gives the same slot on every pointer width:
  // window_operation is at 1480 / 8 = 185 with 8-byte pointers and at 740 / 4 = 185 with 4-byte
  // ones.
  return size_t(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe)) / sizeof(void*);
}

// Reads the table as an array of pointers, so that an entry can be addressed by number whatever
// its signature. Cell 0 is the version word and not an entry, and an index must stay below 186,
// the table's size in cells.
const void* const* cells() { return reinterpret_cast<const void* const*>(trovex::get_api()); }

// Eight threads ask for the table close together, so a table made twice by racing first calls
// could show up as differing pointers. The race is only for the first call when no earlier test in
// the same process has asked for the table.
TEST(ApiTable, OnePointerMadeOnceForEveryThread) {
  std::vector<const trovex_api*> seen(8);
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it while the threads run. The
  // vector has its full size beforehand and each thread writes only its own element, so the writes
  // need no lock.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = trovex::get_api(); });
  // Joining comes before the comparison, as it makes the threads' writes visible here and ends
  // their use of seen.
  for (std::thread& t : threads) t.join();
  for (const trovex_api* t : seen) EXPECT_EQ(t, trovex::get_api());
  // The match is exact, so a change of the table's version has to be made here too.
  EXPECT_EQ(trovex::get_api()->version, 9u);
}

// A compiled host reaches an entry by its offset, so an entry that moves breaks it without a
// compile error. The slot numbers are therefore written out by hand: numbers derived from the
// struct would move along with the fields and hide the change.
TEST(ApiTable, FilledSlotsInTheirPlaces) {
  struct slot_case {
    size_t slot;
    const void* entry;
  };
  // Each row carries its own number, so the order of rows is free. The casts give functions of
  // different signatures one comparable type. For templates the argument picks the instance: slot
  // 63 takes char selectors and slot 64 char16_t ones. Slots without a row are still covered by
  // the next test, which tells filled from empty.
  const slot_case cases[] = {
      {33, reinterpret_cast<const void*>(element_add_ref)},
      {34, reinterpret_cast<const void*>(element_release)},
      {35, reinterpret_cast<const void*>(window_root_element)},
      {36, reinterpret_cast<const void*>(window_focus_element)},
      {37, reinterpret_cast<const void*>(element_at_point)},
      {38, reinterpret_cast<const void*>(element_child_count)},
      {39, reinterpret_cast<const void*>(element_child_at)},
      {40, reinterpret_cast<const void*>(element_parent)},
      {41, reinterpret_cast<const void*>(element_serialize)},
      {42, reinterpret_cast<const void*>(element_text_to_callback)},
      {43, reinterpret_cast<const void*>(element_replace_text)},
      {44, reinterpret_cast<const void*>(element_attribute_count)},
      {45, reinterpret_cast<const void*>(element_attribute_name_at)},
      {46, reinterpret_cast<const void*>(element_attribute_value_at)},
      {47, reinterpret_cast<const void*>(element_attribute_value)},
      {48, reinterpret_cast<const void*>(element_put_attribute)},
      {49, reinterpret_cast<const void*>(element_remove_all_attributes)},
      {50, reinterpret_cast<const void*>(element_sibling_index)},
      {51, reinterpret_cast<const void*>(element_tag_pointer)},
      {52, reinterpret_cast<const void*>(element_tag_to_callback)},
      {53, reinterpret_cast<const void*>(element_computed_property)},
      {54, reinterpret_cast<const void*>(element_put_runtime_style)},
      {55, reinterpret_cast<const void*>(element_box_rect)},
      {56, reinterpret_cast<const void*>(element_bring_into_view)},
      {57, reinterpret_cast<const void*>(element_restyle_relayout)},
      {58, reinterpret_cast<const void*>(element_invalidate_rect)},
      {59, reinterpret_cast<const void*>(element_capture_mouse)},
      {60, reinterpret_cast<const void*>(element_uncapture_mouse)},
      {61, reinterpret_cast<const void*>(element_host_window)},
      {62, reinterpret_cast<const void*>(element_resolve_url)},
      {63, reinterpret_cast<const void*>(element_query_all<char>)},
      {64, reinterpret_cast<const void*>(element_query_all<char16_t>)},
      {65, reinterpret_cast<const void*>(element_closest<char>)},
      {66, reinterpret_cast<const void*>(element_closest<char16_t>)},
      {67, reinterpret_cast<const void*>(element_put_html)},
      {68, reinterpret_cast<const void*>(element_unique_id)},
      {69, reinterpret_cast<const void*>(window_element_by_unique_id)},
      {73, reinterpret_cast<const void*>(element_state_bits)},
      {74, reinterpret_cast<const void*>(element_change_state_bits)},
      {75, reinterpret_cast<const void*>(new_element)},
      {76, reinterpret_cast<const void*>(element_copy)},
      {77, reinterpret_cast<const void*>(element_insert_into)},
      {78, reinterpret_cast<const void*>(element_take_out)},
      {79, reinterpret_cast<const void*>(element_destroy)},
      {90, reinterpret_cast<const void*>(element_scroll_state)},
      {91, reinterpret_cast<const void*>(element_scroll_to)},
      {92, reinterpret_cast<const void*>(element_min_max_widths)},
      {93, reinterpret_cast<const void*>(element_height_for_width)},
      {94, reinterpret_cast<const void*>(element_visible_to_root)},
      {95, reinterpret_cast<const void*>(element_enabled)},
      {96, reinterpret_cast<const void*>(element_sort_children)},
      {97, reinterpret_cast<const void*>(element_exchange_places)},
      {109, reinterpret_cast<const void*>(window_debug_highlight)},
      {110, reinterpret_cast<const void*>(window_set_debug_highlight)},
      {111, reinterpret_cast<const void*>(node_add_ref)},
      {112, reinterpret_cast<const void*>(node_release)},
      {113, reinterpret_cast<const void*>(node_of_element)},
      {114, reinterpret_cast<const void*>(element_of_node)},
      {115, reinterpret_cast<const void*>(node_first_child)},
      {116, reinterpret_cast<const void*>(node_last_child)},
      {117, reinterpret_cast<const void*>(node_next_sibling)},
      {118, reinterpret_cast<const void*>(node_previous_sibling)},
      {119, reinterpret_cast<const void*>(node_parent_element)},
      {120, reinterpret_cast<const void*>(node_child_at)},
      {121, reinterpret_cast<const void*>(node_child_count)},
      {122, reinterpret_cast<const void*>(node_kind)},
      {123, reinterpret_cast<const void*>(node_text_to_callback)},
      {124, reinterpret_cast<const void*>(node_replace_text)},
      {125, reinterpret_cast<const void*>(node_insert_relative)},
      {126, reinterpret_cast<const void*>(node_take_out)},
      {127, reinterpret_cast<const void*>(new_text_node)},
      {128, reinterpret_cast<const void*>(new_comment_node)},
      {166, reinterpret_cast<const void*>(window_post_host_notification)},
      {1, reinterpret_cast<const void*>(child_window_class)},
      {2, reinterpret_cast<const void*>(version_part)},
      {19, reinterpret_cast<const void*>(flush_window_updates)},
      {161, reinterpret_cast<const void*>(archive_open)},
      {162, reinterpret_cast<const void*>(archive_find_entry)},
      {163, reinterpret_cast<const void*>(archive_close)},
      {10, reinterpret_cast<const void*>(replace_master_styles)},
      {11, reinterpret_cast<const void*>(extend_master_styles)},
      {22, reinterpret_cast<const void*>(get_screen_resolution)},
      {27, reinterpret_cast<const void*>(graphics_capability_level)},
      {175, reinterpret_cast<const void*>(publish_global_object)},
      {183, reinterpret_cast<const void*>(withdraw_global_object)},
      {7, reinterpret_cast<const void*>(load_url)},
      {8, reinterpret_cast<const void*>(load_html_bytes)},
      {12, reinterpret_cast<const void*>(set_window_styles)},
      {13, reinterpret_cast<const void*>(set_window_media_type)},
      {14, reinterpret_cast<const void*>(set_window_media_variables)},
      {15, reinterpret_cast<const void*>(measure_content_width)},
      {16, reinterpret_cast<const void*>(measure_content_height)},
      {21, reinterpret_cast<const void*>(set_engine_option)},
      {31, reinterpret_cast<const void*>(create_window)},
      {32, reinterpret_cast<const void*>(set_debug_sink)},
      {70, reinterpret_cast<const void*>(popup_near_element)},
      {71, reinterpret_cast<const void*>(popup_at_position)},
      {72, reinterpret_cast<const void*>(popup_close)},
      {177, reinterpret_cast<const void*>(put_global_variable)},
      {178, reinterpret_cast<const void*>(read_global_variable)},
      {184, reinterpret_cast<const void*>(application_operation)},
      {185, reinterpret_cast<const void*>(window_operation)},
      {28, reinterpret_cast<const void*>(store_window_text)},
      {179, reinterpret_cast<const void*>(value_element)},
      {180, reinterpret_cast<const void*>(value_make_handle)},
      {181, reinterpret_cast<const void*>(value_node)},
      {182, reinterpret_cast<const void*>(value_make_handle)},
      {5, reinterpret_cast<const void*>(host_window_procedure)},
      {6, reinterpret_cast<const void*>(handle_window_message)},
      {24, reinterpret_cast<const void*>(draw_to_host_target)},
      {169, reinterpret_cast<const void*>(attach_to_swap_chain)},
      {170, reinterpret_cast<const void*>(draw_to_swap_chain)},
      {171, reinterpret_cast<const void*>(draw_to_surface)},
      {3, reinterpret_cast<const void*>(supply_loaded_data)},
      {4, reinterpret_cast<const void*>(supply_request_data)},
      {25, reinterpret_cast<const void*>(get_direct2d_factory)},
      {26, reinterpret_cast<const void*>(get_directwrite_factory)},
  };
  // EXPECT lets the loop go on after a mismatch, so one run names every misplaced slot. A long run
  // of neighbouring failures suggests a field inserted or dropped before the first of them.
  for (const slot_case& c : cases) EXPECT_EQ(cells()[c.slot], c.entry) << "slot " << c.slot;
  // The loop shows what the cells hold but not which field names them, so two fields are tied to
  // their numbers as well.
  EXPECT_EQ(slot_of(&trovex_api::element_closest), 66u) << "the header's field names the Part's slot";
  // This is the last of the 186 cells, so a pointer field added or dropped anywhere before it
  // changes the result.
  EXPECT_EQ(slot_of(&trovex_api::window_operation), 185u);
}

TEST(ApiTable, SharedEntriesAndEmptySlots) {
  const trovex_api* t = trovex::get_api();
  // Calling one entry of each group fixes the answer, and comparing pointers carries it to the
  // rest without more calls: 23 and 172 answer 0 like 20, and 108 answers 5 like 107. A separate
  // function with the same answer would normally fail the comparison.
  EXPECT_EQ(t->shared_stub_20(), 0);
  EXPECT_EQ(t->shared_stub_23, t->shared_stub_20);
  EXPECT_EQ(t->shared_stub_172, t->shared_stub_20);
  EXPECT_EQ(t->shared_stub_107(), 5);
  EXPECT_EQ(t->shared_stub_108, t->shared_stub_107);
  // This asks only that the two slots agree, while the rows of the test above also name the
  // function they hold.
  EXPECT_EQ(cells()[180], cells()[182]);
  // Every slot after the version word holds an entry but the table's own empty ones.
  const std::set<size_t> empty = {29, 30, 157, 158, 159, 160};
  // Comparing the two conditions catches both directions: a null in slot 31 fails, and so does an
  // entry in slot 29. The bound comes from the struct, so a slot added later is checked without a
  // change here and must be filled or listed as empty.
  for (size_t slot = 1; slot < sizeof(trovex_api) / sizeof(void*); ++slot)
    EXPECT_EQ(cells()[slot] == nullptr, empty.count(slot) == 1) << "slot " << slot;
}

// Slots 25 and 26 hand out the back end's factories with a reference for the host.
TEST(ApiTable, FactoriesOfTheBackEnd) {
  const trovex_api* t = trovex::get_api();
  // The out has to start as null, because the getter answers 0 for one that already holds a
  // pointer, as checked below.
  ID2D1Factory* d2d = nullptr;
  IDWriteFactory* dwrite = nullptr;
  ASSERT_EQ(t->get_direct2d_factory(&d2d), 1);
  ASSERT_EQ(t->get_directwrite_factory(&dwrite), 1);
  // ASSERT leaves the test on failure, so the calls through these pointers further down are not
  // reached with a null.
  ASSERT_NE(d2d, nullptr);
  ASSERT_NE(dwrite, nullptr);
  // This copy has no reference of its own, so it gets no Release.
  ID2D1Factory* again = d2d;
  EXPECT_EQ(t->get_direct2d_factory(&again), 0) << "an out that holds a pointer";
  EXPECT_EQ(t->get_direct2d_factory(nullptr), 0);
  EXPECT_EQ(t->get_directwrite_factory(nullptr), 0);
  // The engine's own objects: the host's reference is one more than the engine's.
  ULONG engine_refs = d2d->Release();
  // Release answers the count that is left. A 0 would mean that the host's release destroyed an
  // object the engine still needs. The test has given up its reference by now and must not use d2d
  // again.
  EXPECT_GT(engine_refs, 0u);
  EXPECT_GT(dwrite->Release(), 0u);
}

// Both compilers read the same header, and a difference in layout would send a C host to the wrong
// slot or make it pass records of the wrong size.
TEST(ApiTable, ThePublicHeaderAsCSeesIt) {
  EXPECT_EQ(public_header_table_size(), sizeof(trovex_api));
  // The version word and slots 1 to 185 make 186 cells, which is 1488 bytes with 8-byte pointers.
  // The first check only shows that both languages agree; this one fixes the size itself, so it
  // changes with every slot added.
  EXPECT_EQ(public_header_table_size(), 186 * sizeof(void*));
  // Unlike the table's size, this one is a plain number and must hold for every pointer width.
  EXPECT_EQ(public_header_value_size(), 16u);
  EXPECT_EQ(public_header_passport_size(), sizeof(trovex_passport));
  // This is the slot that slot_of gives for element_closest above, here as a byte offset: 528 with
  // 8-byte pointers. Equal total sizes alone would not reveal two fields that had changed places.
  EXPECT_EQ(public_header_slot_offset_66(), 66 * sizeof(void*));
}

}  // namespace
