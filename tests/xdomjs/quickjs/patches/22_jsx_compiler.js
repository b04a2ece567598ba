// JSX elements compile to calls of the context's JSX function; the dialect's shorthands,
// translation hooks, context comments and compile-time keywords; errors name what is wrong.
import * as patched from "patched";

function check(ok, what) {
    if (!ok) throw new Error("assertion failed: " + what);
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const compile = text => (0, eval)(text);

globalThis.Foo = function Foo() {};
globalThis.Ui = { Button: function Button() {} };
globalThis.o = {};
const hold = {};

// [source, the [tag, props, kids] it evaluates to]
const elements = [
    ["<div/>", ["div", {}, []]],
    ["<>a</>", ["", {}, ["a"]]],
    ["<input|checkbox(agree) #terms .big .red disabled/>",
     ["input", { type: "checkbox", name: "agree", id: "terms", disabled: "", class: "big red" }, []]],
    ["<p class='a' .b/>", ["p", { class: "b" }, []]],
    ["<p> Hello &#65;&#x42; bye </p>", ["p", {}, [" Hello AB bye "]]],
    ["<p>&#;&#x;&#12a;&#x110000;&nope; &</p>", ["p", {}, ["&#;&#x;&#12a;&#x110000;&nope; &"]]],
    ["<p>  \n\r\n  </p>", ["p", {}, []]],
    ["<p>{}{/* c */}</p>", ["p", {}, []]],
    ["<p>a{1}<b>c</b></p>", ["p", {}, ["a", 1, ["b", {}, ["c"]]]]],
    ["<p>a\r\nb\rc</p>", ["p", {}, ["a\nb\nc"]]],
    ["<p>x > y } z</p>", ["p", {}, ["x > y } z"]]],
    ["<x-y data-id='3' n={1+2} {...{a: 1}} {{b: 2}} t=`x${1}` u=null v=true w=4/>",
     ["x-y", { "data-id": "3", n: 3, a: 1, b: 2, t: "x1", u: null, v: true, w: 4 }, []]],
    ["<class for='x' var='y'/>", ["class", { for: "x", var: "y" }, []]],
    ["<p a='1' a='2'/>", ["p", { a: "2" }, []]],
    ["<p>don't ( [ </p>", ["p", {}, ["don't ( [ "]]],
    ["<ü/>", ["ü", {}, []]],
];
for (const [source, expected] of elements) {
    const vnode = compile(source);
    check(same(vnode, expected), source + " gives " + JSON.stringify(vnode));
    check(patched.arrayMark(vnode) === 0xAFED, source + ": marked");
}

// component references: a variable in scope, the global member chain for A-B
check(compile("<Foo/>")[0] === Foo, "<Foo/> passes Foo");
check(compile("<Ui-Button/>")[0] === Ui.Button, "<Ui-Button/> passes Ui.Button");
check((function () { const Ui = 1; return <Ui-Button/>; })()[0] === globalThis.Ui.Button,
      "<Ui-Button/> reads the global chain, not the local Ui");
check(compile("(function () { var eval = () => 7; return <Ui-Button/>; })()")[0] === globalThis.Ui.Button,
      "<Ui-Button/> does not go through a local eval");
check((function () { const Bar = 3; return <Bar/>; })()[0] === 3, "<Bar/> resolves in scope");
check(compile("var _x = 1; <_x/>")[0] === 1 && compile("var $y = 2; <$y/>")[0] === 2,
      "<_x/> and <$y/> are references");

// `var={target}` assigns its argument to the target, nested braces included
compile("<p var={o.x}/>")[1].var(5);
check(o.x === 5, "var={o.x}");
compile("<p var={o[{k: 'y'}.k]}/>")[1].var(6);
check(o.y === 6, "var= with nested braces");
compile("<p var={o.a\n}/>")[1].var(7);
check(o.a === 7, "var= over a line break");

// a, b and a<b>c stay comparisons
var a = 1, b = 2, c = 3;
check(a < b === true && (a<b>c) === false, "comparisons");

// keywords, and as names after a dot
check(__LINE__ === 67, "__LINE__ " + __LINE__);
check(__LINE__
      === 69, "__LINE__ is the line of the following token");
check(__FILE__.endsWith("22_jsx_compiler.js") && __DIR__ === __FILE__.slice(0, __FILE__.lastIndexOf("/") + 1),
      "__FILE__ and __DIR__");
function named() { return __FUNC__; }
check(named() === "named" && (() => __FUNC__)() === "<anonymous>" && __FUNC__ === "<module>", "__FUNC__");
check(({ __FILE__: 1 }).__FILE__ === 1 && hold.__LINE__ === undefined, "keywords as property names");
for (const [name, text] of [["file", "<p>{__FILE__}</p>"], ["eval", "__FUNC__"], ["none", "__DIR__"]]) {
    const result = patched.evalNamed(text, name === "none" ? "plain" : name === "eval" ? "x.js" : "d/e.js?q/r#s");
    if (name === "file") check(result[2][0] === "d/e.js?q/r#s", "__FILE__ inside JSX");
    if (name === "eval") check(result === "<script>", "__FUNC__ of a script");
    if (name === "none") check(result === "", "__DIR__ of a name without a separator");
}
check(patched.evalNamed("__DIR__", "d/e.js?q/r#s") === "d/", "__DIR__ stops at ?");

// errors: [source, message]
const errors = [
    ["<div></span>", "head <div> and tail </span> tags do not match"],
    ["<div>", "invalid JSX expression"],
    ["<3>", "Expecting tag name"],
    ["<div><3></div>", "invalid JSX expression"],
    ["<p #/>", "expecting identifier"],
    ["<p (a]/>", "expecting identifier"],
    ["<p /x>", "expecting '>'"],
    ["<p {a]/>", "expecting '}'"],
    ["<p a={1]/>", "expecting '}'"],
    ["<p>{1]</p>", "expected '}'"],
    ["<p a=[]/>", "bad attribute value"],
    ["<p ;/>", "unexpected token in JSX expression"],
    ["<p></p x>", "expecting '>' in tail tag"],
    ["@`x`", "string literal expected"],
    ["@1", "string literal expected"],
    ["<p var={a, b}/>", "invalid JSX expression"],
    ["<p var={a)}/>", "expecting '}'"],
    ["<p var={f()}/>", "invalid JSX expression"],
    ["<p var={a ? b : c}/>", "invalid JSX expression"],
    ["<p>" + "<b/>".repeat(65536) + "</p>", "invalid JSX expression"],
    ["var __FILE__ = 1", "variable name expected"],
    ["<p>" + "<p>".repeat(100000), "invalid JSX expression"],
];
for (const [source, message] of errors) {
    let error = null;
    try { compile(source); } catch (e) { error = e; }
    check(error instanceof SyntaxError && error.message === message,
          source.slice(0, 40) + " fails with " + (error && error.message));
}
check(same(compile("<p>" + "<b/>".repeat(65535) + "</p>")[2].length, 65535), "65,535 children");

// translation: the text hook at compile time, the node hook at run time
const calls = [];
JSX_translateText = (text, name, kind) => {
    calls.push([text, name, kind, JSX_translationContext, JSX_translationFileName !== "", JSX_translationLineNo]);
    return "<" + text + ">";
};
check(same(compile("<p @title='Hi' alt='Yo'/>")[1], { title: "<Hi>", alt: "Yo" }), "marked attribute");
check(same(calls.map(c => c.slice(0, 3)), [["Hi", "title", 0]]), "hook kind 0");
calls.length = 0;
check(same(compile("<p @>Hi</p>")[2], ["<Hi>"]), "translated content");
check(same(compile("<@p>Hi</p>")[2], ["<Hi>"]) && same(compile("<p @ onclick={1}>Hi</p>")[2], ["<Hi>"]),
      "other marks");
check(same(calls.map(c => c.slice(0, 3)), [["Hi", "p", 1], ["Hi", "p", 1], ["Hi", "p", 1]]), "hook kind 1");
calls.length = 0;
check(compile("/*@menu*/ @'Open'") === "<Open>", "@'...'");
check(same(calls[0].slice(0, 5), ["Open", null, 2, "menu", true]), "kind 2, context, file name");
check(JSX_translationFileName === "", "the file name is withdrawn after the call");
calls.length = 0;
compile("/*@outer*/ function f() { @'In'; } @'Out'");
check(same(calls.map(c => c[3]), ["", "outer"]), "a function starts with an empty context and gives it back");
calls.length = 0;
JSX_translateTags = { label: true };
check(same(compile("<label>Name</label>")[2], ["<Name>"]), "tags translated without @");
JSX_translateTags = "none";
calls.length = 0;
const nodes = [];
JSX_translateNode = (node, text, file, line) => { nodes.push([text, typeof file, line]); return "node"; };
check(compile("<p @>Hi <b>you</b>!</p>") === "node", "the node hook's result is the value");
check(compile("<p @greet>Hi <b>you</b></p>") === "node", "a key");
check(same(nodes, [["Hi <>!", "string", 1], ["greet", "string", 1]]), "node hook arguments " + JSON.stringify(nodes));
check(calls.length === 0, "no text hook for text not followed by the closing tag");
// a throwing or non-string hook compiles the text unchanged
JSX_translateText = () => { throw new Error("hook"); };
check(same(compile("<p @>Hi</p>")[2], ["Hi"]), "a throwing hook");
JSX_translateText = () => 5;
check(compile("@'Save'") === "Save", "a hook answering a number");

// the accessors: refusals leave undefined
for (const [name, value] of [["JSX", 5], ["JSX_translateText", "x"], ["JSX_translateNode", null], ["JSX_translateTags", 1]]) {
    let failed = false;
    try { globalThis[name] = value; } catch (e) { failed = e instanceof TypeError; }
    check(failed && globalThis[name] === undefined, name + " refuses " + value);
}
let failed = null;
try { compile("<p/>"); } catch (e) { failed = e; }
check(failed instanceof TypeError, "no JSX function: the call fails");

// the state is the context's own: another context's assignments leave this one's alone
check(patched.jsxInNewContext() && JSX === undefined && JSX_translateText === undefined,
      "another context has a JSX state of its own");
