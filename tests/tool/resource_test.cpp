/*
 * Checks reference counting, weak handles and type identity of tool::resource. A counted_resource
 * reports its hook and its destruction through counters owned by the test, which can therefore be
 * read after the object is gone. Strong handles decide how long an object lives; weak ones reach
 * it through a shared proxy and read null once it has died.
 */
#include "tool/resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tool/weak.h"

namespace {

struct counted_resource : tool::resource, tool::weakable {
  int* destroyed;
  int* hooked;
  counted_resource(int* d, int* h) : destroyed(d), hooked(h) {}
  ~counted_resource() override { ++*destroyed; }
  void before_final_release() override {
    // The hook has to run while the object is still whole, so the destructor must not have counted
    // yet.
    EXPECT_EQ(*destroyed, 0);
    ++*hooked;
  }
};

// Each type passed to resource_x gets a type id of its own, which is why two empty structs are
// enough to test identity.
struct family : tool::resource_x<family> {};
struct other_family : tool::resource_x<other_family> {};

TEST(Resource, handles_count_and_destroy_once_after_the_hook) {
  int destroyed = 0, hooked = 0;
  {
    tool::handle<counted_resource> a(new counted_resource(&destroyed, &hooked));
    EXPECT_EQ(a->get_ref_count(), 1);
    tool::handle<counted_resource> b = a;
    EXPECT_EQ(a->get_ref_count(), 2);
    b.reset();
    EXPECT_EQ(a->get_ref_count(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(hooked, 1);
}

TEST(Resource, release_returns_the_count_after_the_decrement) {
  int destroyed = 0, hooked = 0;
  auto* p = new counted_resource(&destroyed, &hooked);
  // A new object starts at a count of 0, so the first add_ref() returns 1.
  EXPECT_EQ(p->add_ref(), 1);
  EXPECT_EQ(p->add_ref(), 2);
  EXPECT_EQ(p->release(), 1);
  // Reaching 0 destroys the object, so p must not be used after this line; only the counters may
  // be read.
  EXPECT_EQ(p->release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(Resource, weak_handles_share_one_proxy_and_read_null_after_death) {
  // Declared outside the block so that both outlive the strong handle and can be asked about a
  // dead owner.
  int destroyed = 0, hooked = 0;
  tool::weak_handle<counted_resource> w1, w3;
  {
    tool::handle<counted_resource> h(new counted_resource(&destroyed, &hooked));
    w1 = h.ptr();
    tool::weak_handle<counted_resource> w2(h);
    EXPECT_EQ(w1.get_proxy(), w2.get_proxy());
    w3 = w2;
    EXPECT_EQ(w1.ptr(), h.ptr());
    EXPECT_EQ(h->get_ref_count(), 1) << "weak handles never keep the owner alive";
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(w1.ptr(), nullptr);
  EXPECT_FALSE(w3.lock());
  w1.reset();
  w3.reset();  // frees the proxy without touching the dead owner (ASan checks)
}

// Another thread reaches the owner only inside a hold, and the owner's cut-off waits for it.
TEST(WeakHandle, OtherThreadsReachTheOwnerOnlyWhileItLives) {
  for (int round = 0; round < 50; ++round) {
    int destroyed = 0, hooked = 0;
    tool::handle<counted_resource> h(new counted_resource(&destroyed, &hooked));
    tool::weak_handle<counted_resource> w(h);
    std::atomic<int> reached{0};
    // The thread gets its own copy of the weak handle, but refers to the counter, which must stay
    // in place until the join.
    std::thread other([w, &reached] {
      for (int i = 0; i < 1000; ++i)
        if (!w.with_target([&](counted_resource* p) { reached += p->get_ref_count() >= 0; })) break;
    });
    // An owner reached from other threads cuts itself off before it dies.
    h->tool::weakable::destroy();
    // Drops the only strong handle, which destroys the object while the other thread may still be
    // looping; that thread stops at its first failed hold.
    h = nullptr;
    other.join();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(w.with_target([](counted_resource*) { ADD_FAILURE() << "reached a dead owner"; }));
  }
}

TEST(Resource, type_identity_and_names) {
  tool::handle<tool::resource> plain(new tool::resource);
  tool::handle<family> f(new family);
  // A null type id matches the plain resource but not one made from resource_x.
  EXPECT_TRUE(plain->is_of_type(nullptr));
  EXPECT_FALSE(f->is_of_type(nullptr));
  EXPECT_TRUE(f->is_of_type(family::type_id()));
  EXPECT_FALSE(f->is_of_type(other_family::type_id()));
  EXPECT_NE(family::type_id(), other_family::type_id());
  EXPECT_TRUE(plain->get_type_name() == tool::chars("[native resource]"));
  EXPECT_EQ(plain->get_type_name().length, 17u);
  EXPECT_TRUE(f->get_type_name() == tool::chars("[native x-object]"));
  EXPECT_TRUE(f->is_type_named("[native x-object]"));
  // The name lacks its last two characters, so a comparison that accepted a prefix would wrongly
  // succeed.
  EXPECT_FALSE(f->is_type_named("[native x-objec"));
  void* out = nullptr;
  EXPECT_TRUE(plain->query_by_type_name("[native resource]", &out));
  EXPECT_EQ(out, plain.ptr());
  EXPECT_FALSE(plain->query_by_type_name("other", &out));
}

}  // namespace
