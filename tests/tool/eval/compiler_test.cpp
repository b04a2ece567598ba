// Code written by the CSS script compiler for each construct, and its compile errors.
#include "tool/eval/compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/debug_output.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/names.h"
#include "tool/eval/opcodes.h"
#include "tool/value/value.h"

namespace tool::eval {
namespace {

// Must be kept in step with the instruction set: an opcode missing here counts as having no
// operands, and decode would then read its operand bytes as opcodes.
int operand_count(int op) {
  switch (op) {
    case op_line: case op_const: case op_global: case op_get_attr: case op_set_attr: case op_get_state:
    case op_set_state: case op_get_local: case op_set_local: case op_jump_false: case op_jump_true: case op_jump:
    case op_frame: case op_closure: case op_get_prop: case op_set_prop: case op_global_or_undefined: return 1;
    case op_call: return 2;
    default: return 0;
  }
}

// The code as a flat list: each opcode followed by its operands.
std::vector<int> decode(const conduit& p) {
  std::vector<int> out;
  const uint8_t* c = p.code.data();
  size_t n = p.code.length(), i = 0;
  while (i < n) {
    int op = c[i++];
    out.push_back(op);
    // Operands are four bytes, least significant first. The bound check keeps an operand cut short
    // at the end of the code from being read past it.
    for (int k = 0; k < operand_count(op) && i + 4 <= n; ++k, i += 4)
      out.push_back(int(uint32_t(c[i]) | uint32_t(c[i + 1]) << 8 | uint32_t(c[i + 2]) << 16 | uint32_t(c[i + 3]) << 24));
  }
  return out;
}

std::vector<int> compile_list(conduit& p, const char16_t* text, const_resolver* resolver = nullptr) {
  compiler c(p, "test", 0, resolver);
  wchars source(text);
  c.compile_expression_list(source);
  return decode(p);
}

TEST(CompilerTest, CallOnTheEnvironment) {
  handle<conduit> p(new conduit());
  // Interning the same name again gives the number the compiler wrote, so the expected code can
  // hold it without fixing a value.
  int f = int(intern_name(u"f"));
  // The call's count is 3, not 2: the environment is pushed first as the object called on, then
  // the two arguments.
  EXPECT_EQ(compile_list(*p, u"f(1, 2)"), (std::vector<int>{op_line, 0, op_frame, 0, op_env, op_push, op_const, 0, op_push,
                                                            op_const, 1, op_push, op_call, f, 3, op_return}));
}

TEST(CompilerTest, ConditionListOfOneItemHasNoJump) {
  handle<conduit> p(new conduit());
  EXPECT_EQ(compile_list(*p, u"true"), (std::vector<int>{op_line, 0, op_frame, 0, op_true, op_return}));
  handle<conduit> q(new conduit());
  std::vector<int> two = compile_list(*q, u"true, false");
  // Jump operands are byte offsets into the code, not indexes into this list. The line and frame
  // take 5 bytes each, op_true 1, the jump 5 and op_false 1, so 17 is the op_return: a true item
  // ends the list with its own value.
  EXPECT_EQ(two, (std::vector<int>{op_line, 0, op_frame, 0, op_true, op_jump_true, 17, op_false, op_return}));
}

TEST(CompilerTest, ExpressionListReturnsTheTextAfterItsEnd) {
  handle<conduit> p(new conduit());
  compiler c(*p, "test", 0, nullptr);
  wchars source(u"a > 1 { color: red }");
  c.compile_expression_list(source);
  // The source is taken by reference and moved on. The brace that ends the list is consumed; the
  // space after it is not.
  EXPECT_TRUE(source == wchars(u" color: red }"));
}

TEST(CompilerTest, ConstantsShareSlotsByTypeUnitsAndPayload) {
  handle<conduit> p(new conduit());
  // The quoted text and the url hold the same characters and differ in units, and 1 and 1.0 differ
  // in type, so five constants take four slots: the repeated string shares slot 0.
  std::vector<int> code = compile_list(*p, u"\"a.png\" + \"a.png\" + url(a.png) + 1 + 1.0");
  std::vector<int> consts;
  for (size_t i = 0; i + 1 < code.size(); ++i)
    if (code[i] == op_const) consts.push_back(code[++i]);
  EXPECT_EQ(consts, (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_EQ(p->constant(1).units(), uint32_t(value::string_url));
}

TEST(CompilerTest, LineMarkersOnlyForLinesWithCode) {
  handle<conduit> p(new conduit());
  EXPECT_EQ(compile_list(*p, u"1 +\n\n// note\n2"),
            (std::vector<int>{op_line, 0, op_frame, 0, op_const, 0, op_push, op_line, 3, op_const, 1, op_add, op_return}));
}

TEST(CompilerTest, FunctionLiteralDeclaresItsLocals) {
  handle<conduit> p(new conduit());
  std::vector<int> code = compile_list(*p, u"@(a,\n b) (c = a + b)");
  // A marker for line 1, 30 over the body, then the frame with a, b, c where the closure starts.
  ASSERT_GE(code.size(), 10u);
  EXPECT_EQ(code[4], op_line);
  EXPECT_EQ(code[6], op_jump);
  EXPECT_EQ(code[8], op_frame);
  EXPECT_EQ(code[9], 3);
  // The code ends with op_closure, its operand and op_return, which puts the closure third from
  // the end.
  size_t closure = code.size() - 3;
  EXPECT_EQ(code[closure], op_closure);
  // The operand is a byte offset, so it is looked up in the raw code rather than in the decoded
  // list.
  EXPECT_EQ(p->code[size_t(code[closure + 1])], op_frame);
}

TEST(CompilerTest, LocalsOfEnclosingScopesAndNewLocals) {
  handle<conduit> p(new conduit());
  std::vector<int> code = compile_list(*p, u"(x = 1, @() (x = y, z = 2))");
  int y = int(intern_name(u"y"));
  // Inside the function, y was assigned nowhere and is looked up as a global. x is slot 0 of the
  // scope one level out, written 1 << 16, with the level above the low 16 bits. z is new, so it
  // becomes slot 0 of the function's own frame. Its value 2 is constant 1, since the outer 1 took
  // constant 0.
  std::vector<int> body{op_global_or_undefined, y, op_set_local, 1 << 16, op_const, 1, op_set_local, 0};
  EXPECT_NE(std::search(code.begin(), code.end(), body.begin(), body.end()), code.end());
  EXPECT_EQ(code[3], 1);  // top level: x
}

TEST(CompilerTest, StatementListReportsAndKeepsItsCode) {
  handle<conduit> p(new conduit());
  compiler c(*p, "sheet.css", 4, nullptr);
  EXPECT_TRUE(c.compile_statement_list(u"a = 1; b = 2"));
  // The list ends at the semicolon: the frame has one local, a, and b = 2 leaves no code.
  EXPECT_EQ(decode(*p), (std::vector<int>{op_line, 4, op_frame, 1, op_const, 0, op_set_local, 0, op_return}));
  handle<conduit> q(new conduit());
  compiler d(*q, "sheet.css", 4, nullptr);
  std::u16string reported;
  // The channel is shared by the whole process and the callback writes to a local string, so the
  // former channel is put back before the test ends.
  debug_output saved = get_debug_output();
  set_debug_output([](void* to, unsigned, unsigned, const char16_t* text, unsigned length) {
    static_cast<std::u16string*>(to)->append(text, length);
  }, &reported);
  EXPECT_FALSE(d.compile_statement_list(u"a = 1,\n b = ) "));
  set_debug_output(saved.callback, saved.parameter);
  EXPECT_EQ(reported, u"unexpected token ')' at (sheet.css(6)\n");
  // Compiling stops at the error and keeps the code written so far, without the closing return.
  EXPECT_NE(decode(*q).back(), op_return);
}

class resolver_of_one : public const_resolver {
public:
  bool resolve(wchars name, value& out) override {
    if (!(name == wchars(u"gap"))) return false;
    out = value::make_int(7);
    return true;
  }
};

TEST(CompilerTest, ConstantsResolveAtCompileTime) {
  handle<conduit> p(new conduit());
  resolver_of_one r;
  compile_list(*p, u"@gap", &r);
  // No machine has run: the resolver's value was already stored among the constants while
  // compiling.
  EXPECT_EQ(p->constant(0).get_int32(), 7);
}

struct error_case {
  const char16_t* text;
  int code;
  const char* message;
};

TEST(CompilerTest, Errors) {
  // The token named is the one parsing stopped at, which may lie after the slip: in x ? 1 : 2 the
  // colon passes and the 2 is refused. Assignments do not chain, so a = b = 1 fails on its second
  // target. Running out of text while a parenthesis is open is code 3, not 2.
  const error_case cases[] = {
      {u"a ~ b", 1, "unknown character with code 0x7e"},
      {u"a /= b", 2, "unexpected token '='"},
      {u"x ? 1 : 2", 2, "unexpected token 'number'"},
      {u"f(a < b)", 2, "unexpected token '<'"},
      {u"(1, 2", 3, "got '<eof>' but required ')'"},
      {u"@(a b) a", 3, "got 'name' but required ')'"},
      {u"a -> 3", 3, "got 'number' but required function name or function declaration: '(' params ')' statement "},
      {u"1 = 2", 4, "is not an l-value"},
      {u"a = b = 1", 4, "is not an l-value"},
      {u"@gap", 6, "unknown variable 'gap'"},
      {u"a.true", 2, "unexpected token 'true'"},
      {u"1.5.2", 2, "unexpected token 'number'"},
  };
  for (const error_case& e : cases) {
    SCOPED_TRACE(testing::Message() << e.message);
    handle<conduit> p(new conduit());
    compiler c(*p, "test", 0, nullptr);
    wchars source(e.text);
    c.compile_statements(source);
    const parse_error* error = c.error();
    // An assertion rather than an expectation, because the lines after it read through the
    // pointer.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, e.code);
    EXPECT_STREQ(error->message.c_str(), e.message);
    EXPECT_EQ(error->line, 1);
  }
}

TEST(CompilerTest, DeepNestingIsRefused) {
  // The text also lacks 5000 closing parentheses, so code 7 instead of 3 shows that the depth
  // limit stopped the compiler before it met the end of the text.
  std::u16string text(5000, u'(');
  handle<conduit> p(new conduit());
  compiler c(*p, "test", 0, nullptr);
  wchars source(text.data(), text.size());
  c.compile_expression_list(source);
  ASSERT_NE(c.error(), nullptr);
  EXPECT_EQ(c.error()->code, 7);
}

}  // namespace
}  // namespace tool::eval
