// Member calls bound to a target and arguments: run with the arguments in order, answering
// what the member answers, holding the target meanwhile, and equal exactly to a delegate of the
// same kind, target, member and arguments.
#include "tool/delegate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct delegate_target : tool::resource {
  std::string calls;
  // Logs the number and a sign for the flag, so the text shows both arguments in their places: 7
  // and true add "7+". It answers the opposite of the flag, so the answer of invoke can be told
  // from a constant true.
  bool note(int n, bool again) {
    calls += std::to_string(n) + (again ? "+" : "-");
    return !again;
  }
  // Shares the signature of note, so a delegate of the same type can bind it and differ by the
  // member pointer alone.
  bool other(int, bool) { return true; }
  bool plain() {
    calls += "p";
    return true;
  }
};

using noted =
    tool::delegate_impl<delegate_target, bool (delegate_target::*)(int, bool), tool::delegate_data_2<int, bool>>;
using plain = tool::delegate_impl<delegate_target, bool (delegate_target::*)(), tool::delegate_data_0>;

TEST(Delegate, RunsTheMemberWithItsArgumentsAndHoldsTheTarget) {
  tool::handle<noted> d;
  {
    tool::handle<delegate_target> t(new delegate_target());
    // The delegate must take its own reference here, since t gives its up at the end of the block.
    d = new noted(t.ptr(), &delegate_target::note, {7, true});
  }
  EXPECT_EQ(d->target->get_ref_count(), 1) << "the delegate alone holds its target";
  EXPECT_FALSE(d->invoke()) << "the member's answer: run again";
  EXPECT_EQ(d->target->calls, "7+");
  tool::handle<plain> p(new plain(d->target.ptr(), &delegate_target::plain));
  EXPECT_TRUE(p->invoke());
  EXPECT_EQ(d->target->calls, "7+p");
}

TEST(Delegate, EqualOnlyWithTheSameKindTargetMemberAndArguments) {
  // Two targets with equal contents: equality goes by which object is bound, not by what it holds.
  tool::handle<delegate_target> t(new delegate_target()), u(new delegate_target());
  tool::handle<noted> d(new noted(t.ptr(), &delegate_target::note, {1, true}));
  struct {
    const char* name;
    tool::handle<tool::functor> other;
    bool equal;
  } cases[] = {
      {"the same call", new noted(t.ptr(), &delegate_target::note, {1, true}), true},
      {"another target", new noted(u.ptr(), &delegate_target::note, {1, true}), false},
      {"another member", new noted(t.ptr(), &delegate_target::other, {1, true}), false},
      {"another first argument", new noted(t.ptr(), &delegate_target::note, {2, true}), false},
      {"another second argument", new noted(t.ptr(), &delegate_target::note, {1, false}), false},
      {"another kind of delegate", new plain(t.ptr(), &delegate_target::plain), false},
      {"a plain functor", new tool::function_functor([] {}), false},
  };
  // The unequal cases that keep the delegate's type change one part of d each, so the name printed
  // on failure tells which part equals overlooked.
  for (const auto& c : cases) EXPECT_EQ(d->equals(*c.other), c.equal) << c.name;
}

}  // namespace
