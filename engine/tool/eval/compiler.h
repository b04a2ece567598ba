// The CSS script compiler: single-pass recursive descent over the tokens that writes the code
// of each construct into a program as it reads it.
#pragma once

#include "tool/eval/code_writer.h"
#include "tool/eval/const_resolver.h"
#include "tool/eval/lexer.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {
class value;
}

namespace tool::eval {

class conduit;

class compiler {
public:
  compiler(conduit& program, chars source_name, int line, const_resolver* resolver);

  // Compiles a comma-separated condition list from the front of source; source becomes the
  // text after the token that ended the list (that token is consumed). A text that does not
  // compile leaves its first error in error() and the program without its return.
  wchars compile_expression_list(wchars& source);
  // Compiles script statements separated by ',' up to the end or a ';', between the frame
  // instruction and the return; errors as compile_expression_list's.
  void compile_statements(wchars source);
  // The same, reporting a compile error through the debug output and answering false.
  bool compile_statement_list(wchars source);
  // The first compile error of the last text; null when it compiled.
  const parse_error* error() const { return lexer_.error(); }

  int next_token() { return lexer_.next(); }
  void push_back(int kind) { lexer_.push_back(kind); }

private:
  class nesting_guard;

  operand statement();
  operand conditional();
  operand then_part();
  operand or_expression();
  operand short_circuit(bool is_or);
  operand range();
  operand binary(int level);
  operand unary();
  operand postfix();
  operand primary();
  operand accessor(operand receiver, operand::kind_t kind);
  operand literal(int kind);
  operand name_or_call();
  void parenthesised_list();
  void function_literal();
  void return_statement();
  void enumeration_target();
  void assign(const operand& target, operand (compiler::*right)());

  // Calls: the receiver pushed, the arguments read, then the call written.
  void call_on_environment(uint32_t name, wchars text);
  int call_arguments();
  int named_variable_arguments();
  void template_argument();
  void url_literal();

  // Errors end the text (the lexer answers only its end afterwards): the callers return.
  void unexpected(int kind);
  void required(int kind, const char* what);
  bool expect_name(int kind);
  void write_string_constant(wchars text);

  lexer lexer_;
  code_writer writer_;
  conduit& program_;
  const_resolver* resolver_;
  scope top_scope_;
  scope* scope_;
  int depth_ = 0;
};

}  // namespace tool::eval
