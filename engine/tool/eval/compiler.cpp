// The CSS script grammar, from the condition list down to primaries, writing code for each
// construct as it is read (operands become descriptors, loaded where their value is needed).
#include "tool/eval/compiler.h"

#include "tool/debug_output.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/literals.h"
#include "tool/eval/names.h"
#include "tool/value/value.h"

namespace tool::eval {
namespace {

// Deeper nesting than this is refused rather than let it exhaust the stack.
constexpr int max_nesting = 128;

struct binary_operator {
  int token;
  opcode op;
};
// Levels from the loosest: bit-or, bit-and, comparison, additive, multiplicative.
const binary_operator bit_or_ops[] = {{'|', op_bit_or}};
const binary_operator bit_and_ops[] = {{'&', op_bit_and}};
const binary_operator comparison_ops[] = {{'<', op_lt}, {t_le, op_le}, {'>', op_gt}, {t_ge, op_ge},
                                          {t_eq, op_eq}, {t_ne, op_ne}, {t_like, op_like}};
const binary_operator additive_ops[] = {{'+', op_add}, {'-', op_sub}};
const binary_operator multiplicative_ops[] = {{'*', op_mul}, {'/', op_div}, {'%', op_mod}};
template <size_t N>
constexpr slice<binary_operator> ops(const binary_operator (&table)[N]) {
  return slice<binary_operator>(table, N);
}
// The index is the level that binary() is called with, so the order here, level_count and
// additive_level must change together.
const slice<binary_operator> levels[] = {ops(bit_or_ops), ops(bit_and_ops), ops(comparison_ops), ops(additive_ops),
                                         ops(multiplicative_ops)};
constexpr int level_count = 5;
// Call arguments and template insertions start at this level, which leaves '<' and '>' unread as
// operators there.
constexpr int additive_level = 3;

const char* const required_paren = "')'";
const char* const required_target = "function name or function declaration: '(' params ')' statement ";

}  // namespace

// Held by unary(), which parentheses, function bodies, call arguments and '^' all pass through
// again when they nest. The destructor lowers the depth on every way out, so siblings do not add
// up; only nesting does.
class compiler::nesting_guard {
public:
  explicit nesting_guard(compiler& c) : c_(c) {
    if (++c_.depth_ > max_nesting) c_.lexer_.fail(7, "expression is nested too deeply");
  }
  ~nesting_guard() { --c_.depth_; }

private:
  compiler& c_;
};

// The writer keeps a reference to the lexer's line, so lexer_ must stay declared before writer_.
// scope_ starts out pointing at this object's own top_scope_.
compiler::compiler(conduit& program, chars source_name, int line, const_resolver* resolver)
    : lexer_(line), writer_(program, lexer_.line()), program_(program), resolver_(resolver), scope_(&top_scope_) {
  program_.source_name = source_name;
}

void compiler::unexpected(int kind) {
  char16_t buffer[2];
  lexer_.fail(2, "unexpected token '%S'", token_name(kind, buffer));
}

void compiler::required(int kind, const char* what) {
  char16_t buffer[2];
  lexer_.fail(3, "got '%S' but required %s", token_name(kind, buffer), what);
}

bool compiler::expect_name(int kind) {
  if (kind == t_name) return true;
  unexpected(kind);
  return false;
}

void compiler::write_string_constant(wchars text) { writer_.emit_constant(value::make_string(text)); }

// The commas act as a short-circuit "or": after each condition but the last, a true value jumps to
// the return with that value as the result. For "a, b", b runs only when a is not true.
wchars compiler::compile_expression_list(wchars& source) {
  lexer_.start(source);
  // emit_jump() serves here only to get the operand's offset. The number of locals is known once
  // the whole text is read, as assignments declare them along the way, and is patched in then.
  uint32_t frame = writer_.emit_jump(op_frame, 0);
  uint32_t done = 0;
  for (;;) {
    writer_.load(or_expression());
    if (lexer_.next() != ',') break;
    done = writer_.emit_jump(op_jump_true, done);
  }
  source = lexer_.rest();
  // A program that failed ends without its return: it never runs.
  if (error()) return source;
  writer_.patch_chain(done, writer_.position());
  writer_.patch(frame, int32_t(top_scope_.names.length()));
  writer_.emit(op_return);
  return source;
}

// Each statement leaves its value in the accumulator, so the program returns the last one's. Stray
// commas are skipped, and an empty text still gets its frame and return.
void compiler::compile_statements(wchars source) {
  lexer_.start(source);
  uint32_t frame = writer_.emit_jump(op_frame, 0);
  for (;;) {
    int kind = lexer_.next();
    if (kind == t_eof || kind == ';') break;
    if (kind == ',') continue;
    lexer_.push_back(kind);
    writer_.load(statement());
  }
  if (error()) return;
  writer_.patch(frame, int32_t(top_scope_.names.length()));
  writer_.emit(op_return);
}

bool compiler::compile_statement_list(wchars source) {
  compile_statements(source);
  const parse_error* e = error();
  if (!e) return true;
  debug_printf(0, 0, "%s at (%s(%d)\n", e->message.c_str(), program_.source_name.c_str(), e->line);
  return false;
}

// Assignment and enumeration leave an empty descriptor, which cannot be stored to. In "a = b = c"
// the right side takes just b, and the second '=' then fails as not an l-value.
operand compiler::statement() {
  operand o = conditional();
  for (;;) {
    int kind = lexer_.next();
    if (kind == '=') {
      assign(o, &compiler::conditional);
      o = operand();
    } else if (kind == t_arrow) {
      // The collection is pushed before the target's code is written, since that code replaces the
      // accumulator. op_enumerate then finds the collection on the stack and the function in the
      // accumulator.
      writer_.load(o);
      writer_.emit(op_push);
      enumeration_target();
      writer_.emit(op_enumerate);
      o = operand();
    } else {
      lexer_.push_back(kind);
      return o;
    }
  }
}

// The order matters: the receiver is pushed, the right side is computed into the accumulator, then
// the store is written. The member pointer sets how much the right side may take in: a whole
// conditional in a statement, but no '?' inside a then part.
void compiler::assign(const operand& target, operand (compiler::*right)()) {
  if (!writer_.can_store(target)) return lexer_.fail(4, "is not an l-value");
  writer_.prepare_store(target);
  writer_.load((this->*right)());
  writer_.store(target, *scope_);
}

void compiler::enumeration_target() {
  int kind = lexer_.next();
  if (kind == t_name) {
    // The name is pushed back so that postfix() reads it whole, which lets the target be an
    // accessor or a call as well as a plain name.
    lexer_.push_back(kind);
    writer_.load(postfix());
  } else if (kind == t_function) {
    function_literal();
  } else {
    required(kind, required_target);
  }
}

// The form is "condition ? then # else", where the else part is optional. Without a '?' the
// descriptor goes back unloaded, so that statement() can still assign to it.
operand compiler::conditional() {
  operand o = or_expression();
  for (;;) {
    int kind = lexer_.next();
    if (kind != '?') {
      lexer_.push_back(kind);
      return o;
    }
    writer_.load(o);
    uint32_t to_else = writer_.emit_jump(op_jump_false, 0);
    writer_.load(then_part());
    kind = lexer_.next();
    if (kind == '#') {
      // The jump over the else part is written before to_else is patched, so a false condition
      // lands just behind that jump. Patched earlier, the false path would run into the jump and
      // skip the else part.
      uint32_t to_end = writer_.emit_jump(op_jump, 0);
      writer_.patch_chain(to_else, writer_.position());
      // The else part is a full conditional, so "a ? b # c ? d # e" groups as "a ? b # (c ? d #
      // e)".
      writer_.load(conditional());
      writer_.patch_chain(to_end, writer_.position());
    } else {
      lexer_.push_back(kind);
      writer_.patch_chain(to_else, writer_.position());
    }
    // The result is now in the accumulator and serves as the condition of a further '?': "a ? b ?
    // c" reads as "(a ? b) ? c".
    o = operand();
  }
}

// Allows an assignment without parentheses, as in "c ? x = 1". It stops at '?' and '#', which
// belong to the conditional around it.
operand compiler::then_part() {
  operand o = or_expression();
  for (;;) {
    int kind = lexer_.next();
    if (kind != '=') {
      lexer_.push_back(kind);
      return o;
    }
    assign(o, &compiler::or_expression);
    o = operand();
  }
}

operand compiler::or_expression() { return short_circuit(true); }

// One routine for both joiners: an "or" has "and" lists as its operands, and an "and" has ranges.
// A lone operand is returned unloaded and can still be assigned to.
operand compiler::short_circuit(bool is_or) {
  operand o = is_or ? short_circuit(false) : range();
  int joiner = is_or ? t_or : t_and;
  opcode jump = is_or ? op_jump_true : op_jump_false;
  int kind = lexer_.next();
  if (kind != joiner) {
    lexer_.push_back(kind);
    return o;
  }
  uint32_t chain = 0;
  for (;;) {
    // The last operand is loaded here too, before the loop ends. "a && b && c" becomes load a,
    // jump if false, load b, jump if false, load c, and both jumps land behind c with the deciding
    // value as the result.
    writer_.load(o);
    if (kind != joiner) break;
    chain = writer_.emit_jump(jump, chain);
    o = is_or ? short_circuit(false) : range();
    kind = lexer_.next();
  }
  lexer_.push_back(kind);
  writer_.patch_chain(chain, writer_.position());
  return operand();
}

// The lower end is pushed and the upper end stays in the accumulator for op_range. Ranges do not
// chain: a second range token is left to the caller.
operand compiler::range() {
  operand o = binary(0);
  int kind = lexer_.next();
  if (kind != t_range) {
    lexer_.push_back(kind);
    return o;
  }
  writer_.load(o);
  writer_.emit(op_push);
  writer_.load(binary(0));
  writer_.emit(op_range);
  return operand();
}

// The right side is read one level tighter and the loop takes further operators of this level, so
// they group to the left: "10 - 4 - 3" is (10 - 4) - 3 = 3. Without an operator the descriptor
// passes through unloaded.
operand compiler::binary(int level) {
  if (level == level_count) return unary();
  operand o = binary(level + 1);
  for (;;) {
    int kind = lexer_.next();
    const binary_operator* found = nullptr;
    for (const binary_operator& b : levels[level])
      if (b.token == kind) found = &b;
    if (!found) {
      lexer_.push_back(kind);
      return o;
    }
    writer_.load(o);
    writer_.emit(op_push);
    writer_.load(binary(level + 1));
    writer_.emit(found->op);
    o = operand();
  }
}

operand compiler::unary() {
  nesting_guard guard(*this);
  int prefix = lexer_.next();
  if (prefix != '!' && prefix != '+' && prefix != '-') {
    lexer_.push_back(prefix);
    // Zero marks that there is no prefix. A leading '+' stays in prefix but writes no code.
    prefix = 0;
  }
  operand o = postfix();
  // The prefix is applied before the '^' loop, so it binds tighter than the power: with a = 3, "-a
  // ^ 2" gives 9.
  if (prefix == '!' || prefix == '-') {
    writer_.load(o);
    writer_.emit(prefix == '!' ? op_not : op_neg);
    o = operand();
  }
  for (;;) {
    int kind = lexer_.next();
    if (kind != '^') {
      lexer_.push_back(kind);
      return o;
    }
    writer_.load(o);
    writer_.emit(op_push);
    // The right side is a unary() with its own '^' loop, so powers group to the right: "2 ^ 3 ^ 2"
    // is 2 ^ 9 = 512. It may also have its own prefix.
    writer_.load(unary());
    writer_.emit(op_pow);
    o = operand();
  }
}

operand compiler::postfix() {
  operand o = primary();
  for (;;) {
    int kind = lexer_.next();
    if (kind == '.')
      o = accessor(o, operand::attribute);
    else if (kind == ':')
      o = accessor(o, operand::state);
    else if (kind == t_property)
      o = accessor(o, operand::property);
    else {
      lexer_.push_back(kind);
      return o;
    }
  }
}

// The receiver is put into the accumulator now; the accessor's own code comes with its use.
operand compiler::accessor(operand receiver, operand::kind_t kind) {
  int t = lexer_.next();
  if (!expect_name(t)) return operand();
  // The name is interned before the look-ahead below, because reading another token replaces the
  // token text.
  uint32_t name = intern_name(lexer_.token_text());
  writer_.load(receiver);
  if (kind == operand::attribute) {
    int after = lexer_.next();
    if (after == '(') {
      writer_.emit(op_push);
      // call_arguments() runs while emit()'s own arguments are evaluated, so the code that pushes
      // the call's arguments comes before op_call. The added 1 counts the receiver.
      writer_.emit(op_call, int32_t(name), call_arguments() + 1);
      return operand();
    }
    lexer_.push_back(after);
  }
  return operand{kind, name};
}

operand compiler::primary() {
  int kind = lexer_.next();
  switch (kind) {
    // The end of the text is no error and writes nothing. After a failure the lexer answers just
    // this, which lets the whole descent unwind.
    case t_eof: return operand();
    case '(': parenthesised_list(); return operand();
    case t_number:
    case t_length:
    case t_string:
    case t_char:
    case t_duration:
    case t_const: return literal(kind);
    case t_true: writer_.emit(op_true); return operand();
    case t_false: writer_.emit(op_false); return operand();
    case t_null: writer_.emit(op_undefined); return operand();
    case t_cancel: writer_.emit(op_cancel); return operand();
    case t_self: writer_.emit(op_self); return operand();
    case t_return: return_statement(); return operand();
    case t_function: function_literal(); return operand();
    case t_name: return name_or_call();
    default: unexpected(kind); return operand();
  }
}

operand compiler::literal(int kind) {
  wchars text = lexer_.token_text();
  value v;
  switch (kind) {
    case t_number: v = number_literal(text); break;
    case t_length: v = length_literal(text); break;
    case t_string: v = value::make_string(text); break;
    case t_char: v = value::make_int(char_literal(text)); break;
    case t_duration: v = duration_literal(text); break;
    default:
      // A named constant is resolved while compiling, so the program holds its value and not its
      // name. Without a resolver every such name is an error.
      if (!resolver_ || !resolver_->resolve(text, v)) {
        lexer_.fail(6, "unknown variable '%S'", ustring(text).c_str());
        return operand();
      }
      break;
  }
  writer_.emit_constant(v);
  return operand();
}

// The items are full statements and the last one's value is that of the list. Commas may be
// doubled or trail, and "()" writes no code, leaving the accumulator as it was.
void compiler::parenthesised_list() {
  for (;;) {
    int kind = lexer_.next();
    if (kind == ')') return;
    if (kind == ',') continue;
    lexer_.push_back(kind);
    writer_.load(statement());
    kind = lexer_.next();
    if (kind == ')') return;
    if (kind != ',') return required(kind, required_paren);
  }
}

// The token is only peeked at, because the enclosing list needs its separator. A bare return
// before ',' or ';' gives undefined.
void compiler::return_statement() {
  int kind = lexer_.next();
  lexer_.push_back(kind);
  if (kind == ',' || kind == ';')
    writer_.emit(op_undefined);
  else
    writer_.load(statement());
  writer_.emit(op_return);
}

// The frame instruction follows the jump over the body directly, so the start never points
// at a line marker.
void compiler::function_literal() {
  // The link to the parent lets the body reach outer names, one scope up per level of nesting.
  // Parameters are declared first and so take slots 0, 1 and on, in order.
  scope inner;
  inner.parent = scope_;
  int kind = lexer_.next();
  while (kind != ')') {
    if (kind != t_name) return required(kind, required_paren);
    code_writer::declare_local(inner, intern_name(lexer_.token_text()));
    kind = lexer_.next();
    if (kind == ',') kind = lexer_.next();
    else if (kind != ')') return required(kind, required_paren);
  }
  // No token is read between these two emits, so the line cannot change and the second one writes
  // no marker.
  uint32_t over_body = writer_.emit_jump(op_jump, 0);
  uint32_t start = writer_.position();
  uint32_t frame = writer_.emit_jump(op_frame, 0);
  scope_ = &inner;
  writer_.load(statement());
  // inner lives in this call, so scope_ must leave it before the function returns.
  scope_ = inner.parent;
  writer_.emit(op_return);
  writer_.patch_chain(over_body, writer_.position());
  // Patched after the body, because assignments there can add locals: two parameters and one new
  // name make a frame of 3.
  writer_.patch(frame, int32_t(inner.names.length()));
  writer_.emit(op_closure, int32_t(start));
}

operand compiler::name_or_call() {
  // The text is copied because reading the next token replaces it, while call_on_environment()
  // still needs it.
  ustring text(lexer_.token_text());
  uint32_t name = intern_name(text);
  int kind = lexer_.next();
  if (kind == '(') {
    call_on_environment(name, text);
    return operand();
  }
  lexer_.push_back(kind);
  int64_t slot = code_writer::find_local(*scope_, name);
  if (slot >= 0) return operand{operand::local, uint32_t(slot)};
  // No scope declares the name so far. Should it turn out to be an assignment's target, store()
  // makes it a local of the innermost scope.
  return operand{operand::global, name};
}

void compiler::call_on_environment(uint32_t name, wchars text) {
  // Tested before any receiver code is written, since a url is a plain constant and makes no call.
  if (text == wchars(u"url")) {
    url_literal();
    return;
  }
  writer_.emit(op_env);
  int64_t slot = code_writer::find_local(*scope_, name);
  // When a scope declares the name, that local's value replaces the environment in the accumulator
  // and is pushed as the receiver.
  if (slot >= 0) writer_.emit(op_get_local, int32_t(slot));
  writer_.emit(op_push);
  if (name == name_var || name == name_length || name == name_color) {
    writer_.emit(op_call, int32_t(name), named_variable_arguments() + 1);
  } else if (text.length && text[0] == '$') {
    template_argument();
    // The text with its insertions is always one argument, which makes 2 with the receiver.
    writer_.emit(op_call, int32_t(name), 2);
  } else {
    writer_.emit(op_call, int32_t(name), call_arguments() + 1);
  }
}

// Additive expressions separated by ',' up to ')', each pushed; answers their count.
int compiler::call_arguments() {
  int count = 0;
  int kind = lexer_.next();
  if (kind == ')') return 0;
  lexer_.push_back(kind);
  for (;;) {
    // Comparisons, ranges and conditionals are not read here; an argument needs parentheses to
    // hold one.
    writer_.load(binary(additive_level));
    writer_.emit(op_push);
    ++count;
    kind = lexer_.next();
    if (kind == ')') return count;
    if (kind == t_eof) return required(kind, required_paren), count;
    if (kind != ',') return unexpected(kind), count;
  }
}

// The first argument is taken as the token's text and not evaluated, while the rest are ordinary
// expressions. "var(--x, 10)" pushes the string "x", then 10, and answers 2.
int compiler::named_variable_arguments() {
  int kind = lexer_.next();
  if (kind == ')') return 0;
  wchars text = lexer_.token_text();
  if (text.starts_with(wchars(u"--"))) text = text.sub(2);
  write_string_constant(text);
  writer_.emit(op_push);
  kind = lexer_.next();
  if (kind == ')') return 1;
  if (kind != ',') return unexpected(kind), 1;
  return 1 + call_arguments();
}

// Raw text with <expression> insertions, joined with '+' into one pushed argument.
void compiler::template_argument() {
  // Declared outside the loop so that the text pieces on both sides of an insertion share one
  // count.
  int depth = 0;
  int stop = lexer_.read_raw(true, true, depth);
  write_string_constant(lexer_.token_text());
  // "a<n>b" becomes: constant "a", push, load n, add, push, constant "b", add. The running text is
  // always the left operand, so the pieces join in reading order.
  while (stop == '<') {
    writer_.emit(op_push);
    writer_.load(binary(additive_level));
    writer_.emit(op_add);
    int kind = lexer_.next();
    if (kind != '>') return unexpected(kind);
    stop = lexer_.read_raw(true, true, depth);
    writer_.emit(op_push);
    write_string_constant(lexer_.token_text());
    writer_.emit(op_add);
  }
  if (stop != ')') return required(t_eof, required_paren);
  lexer_.take();
  writer_.emit(op_push);
}

// A missing ')' raises no error here; the text that was read becomes the url. Nothing is pushed:
// the constant stays in the accumulator, as with other literals.
void compiler::url_literal() {
  int depth = 0;
  if (lexer_.read_raw(false, false, depth) == ')') lexer_.take();
  writer_.emit_constant(url_string(lexer_.token_text()));
}

}  // namespace tool::eval
