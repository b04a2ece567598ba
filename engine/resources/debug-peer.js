// The debug peer: run in every debug-mode document before its own scripts, it connects the
// document to the user's inspector through the local pipe "inspector-js", forwards console
// output, loaded resources, snapshots and picked elements, answers the inspector's requests and
// holds the document at breakpoints until the inspector says how to go on.
//
// The pipe lives in the user's private folder, and the inspector proves itself as well: it puts
// a random token in this program's environment ("velko-inspector-token") and its first message
// must be ["auth", false, token]. Until then the peer has sent only "hello" and answers nothing;
// a wrong first message closes the pipe and the peer tries again later. Without a token the peer
// never connects.
//
// Wire format: every message is [name, needsResponse, data] packed by a BJSON stream; the
// answer to a message that needs one is ["resp", false, answer].
import * as sys from "@sys";
import * as env from "@env";
import * as debug from "@debug";
import { devicePixels } from "@trovex";

const PIPE_NAME = "inspector-js";
const TOKEN_VARIABLE = "velko-inspector-token";
const MAX_LOGS = 500;
const MAX_FILES = 100;
const LISTED_CHILDREN = 100;
const RETRY_MS = 2000;
const LOG_DRAIN_MS = 32;
const FILE_DRAIN_MS = 1000;
const SNAPSHOT_MS = 1000;
const SNAPSHOT_SIDE = 64;
const UNLOAD_IO_ROUNDS = 100;
const NS = ".debug-peer";

// Console subsystems: OT_DOM 0, OT_CSSS 1, OT_CSS 2, OT_SCRIPT 3; severities: OS_INFO 0,
// OS_WARNING 1, OS_ERROR 2.
const OT_SCRIPT = 3;
const OS_WARNING = 1;
// Answers to a stop: DEBUGGER_CONTINUE 0, DEBUGGER_STEP_IN 1, DEBUGGER_STEP_OUT 2,
// DEBUGGER_STEP_OVER 3.
const DEBUGGER_CONTINUE = 0;

// The state flags "detailsOf" reports when they are true.
const STATE_NAMES = ["link", "hover", "active", "focus", "visited", "current", "checked", "disabled",
  "readonly", "expanded", "collapsed", "incomplete", "animating", "focusable", "anchor", "synthetic",
  "ownsPopup", "tabFocus", "empty", "busy", "dragOver", "dropTarget", "moving", "copying",
  "dragSource", "dropMarker", "pressed", "popup", "isLtr", "isRtl", "ready"];

let outbound = null;
// "logs": log entries waiting for the inspector, "files": resource records
const buffers = { logs: [], files: [] };
let awaitingResponses = [];
let atBreakpointResponse = null;
let pipe = null;
let alive = true;

// The peer runs before the markup is read, so the root's "disable-debug" is only seen once the
// document is loaded; what was set up is then taken back and the output goes its default way.
function disabled() {
  return document.hasAttribute("disable-debug");
}

function stop() {
  alive = false;
  debug.setBreakpointHandler(null);
  debug.setConsoleOutputHandler(undefined);
  debug.setResourceArrivalHandler(undefined);
  Object.assign(console, originalConsole);
  document.off(NS);
}

function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, ms));
}

// ---- Buffers and drains ----

function addLog(subsystem, severity, args) {
  const logs = buffers.logs;
  if (logs.length >= MAX_LOGS) logs.shift();
  logs.push([subsystem, severity, debug.sublimatedPrint(args)]);
  if (outbound) document.timer(LOG_DRAIN_MS, drainLogs);
  else console.out(subsystem, severity, args);
  return true;
}

// Sends the buffer of that name ("logs" or "files") and empties it; false, so that a timer
// that calls it does not run again.
function drain(name) {
  if (!outbound || !buffers[name].length) return false;
  const sent = buffers[name];
  buffers[name] = [];
  outbound(name, sent);
  return false;
}

const drainLogs = () => drain("logs");
const drainFiles = () => drain("files");

function responseBody(rs, rq) {
  const mime = String(rs.mimeType || "");
  if (mime.startsWith("text/") || mime.endsWith("/json") || mime.endsWith("javascript")) return rs.text();
  if (String(rq.url).startsWith("file:")) return null;
  return rs.arrayBuffer();
}

function resourceArrived(rs) {
  const rq = rs.request;
  let data = null;
  try { data = responseBody(rs, rq); } catch (e) { data = null; }
  const files = buffers.files;
  files.push({
    rqType: rq.context, rqMethod: rq.method, rqUrl: rq.url, rsUrl: rs.url, rqHeaders: rq.headers,
    rsStatus: rs.status, rsHeaders: rs.responseHeaders, rsMimeType: rs.mimeType, rsData: data,
  });
  if (files.length > MAX_FILES) files.shift();
  if (outbound) document.timer(FILE_DRAIN_MS, drainFiles);
}

// The document's picture, its longer side SNAPSHOT_SIDE pixels and its aspect kept.
function snapshot() {
  if (!outbound) return false;
  const [w, h] = document.state.box("dimension", "border");
  if (!w || !h) return false;
  const scale = SNAPSHOT_SIDE / Math.max(w, h);
  const dw = Math.max(1, Math.round(w * scale)), dh = Math.max(1, Math.round(h * scale));
  const image = new Graphics.Image(document, w, h, dw, dh);
  outbound("snapshot", image.toBytes("png"));
  return false;
}

function requestSnapshot() { document.timer(SNAPSHOT_MS, snapshot); }

// ---- Elements ----

function serialized(el) {
  const atts = {};
  for (const a of el.attributes) atts[a.name] = a.value;
  const length = debug.elementNodes(el).length;
  return { uid: debug.getUIDofElement(el), tag: el.tag, atts, length, text: length ? null : el.innerText };
}

function elementStack(el) {
  const stack = [];
  for (let e = el; e; e = e === document ? null : debug.nodeParent(e)) stack.unshift(serialized(e));
  return stack;
}

function elementOf(uid) {
  const el = uid === undefined || uid === null || uid === "" ? document : debug.getElementByUID(uid);
  return el instanceof Element ? el : null;
}

function contentOf(uid) {
  const el = elementOf(uid);
  if (!el) return [];
  const children = debug.elementNodes(el);
  if (!children.length) return el.innerText;
  const list = [];
  for (const child of children) {
    if (list.length === LISTED_CHILDREN) {
      list.push(`${children.length - LISTED_CHILDREN} elements more ...`);
      break;
    }
    list.push(serialized(child));
  }
  return list;
}

function stackOf(uid) {
  const el = elementOf(uid);
  return el ? elementStack(el) : [];
}

function detailsOf(uid) {
  const el = uid === undefined || uid === null || uid === "" ? null : elementOf(uid);
  if (!el) return null;
  const rules = typeof debug.getStyleRulesOfElement === "function" ? debug.getStyleRulesOfElement(el) : null;
  const details = rules && typeof rules === "object" ? rules : {};
  const state = el.state;
  details.states = STATE_NAMES.filter(name => { try { return state[name] === true; } catch (e) { return false; } });
  details.metrics = {
    inner: state.box("xywh", "inner", "window", true),
    padding: state.box("ltrb", "padding", "inner", true),
    border: state.box("ltrb", "border", "padding", true),
    margin: state.box("ltrb", "margin", "border", true),
    content: state.box("intrinsics"),
    dppx: devicePixels(1),
  };
  return details;
}

// ---- Requests ----

function evaluate(text, reportResult) {
  const self = debug.highlightedElement() || document;
  try {
    const result = (function () { return eval(String(text)); }).call(self);
    if (reportResult) console.log(result);
  } catch (e) {
    console.warn(e && e.message !== undefined ? e.message : e);
  }
}

const requests = {
  contentOf: data => contentOf(data),
  highlightElement: data => { debug.highlightElement(debug.getElementByUID(data)); },
  stackOf: data => stackOf(data),
  detailsOf: data => detailsOf(data),
  toeval: data => { if (Array.isArray(data)) evaluate(data[0], data[1]); },
  objectElements: data => debug.sublimatedValueElements(data),
  breakpoints: data => { debug.setBreakpoints(data); },
  atBreakpointResponse: data => { atBreakpointResponse = data; },
};

function handleMessage(message) {
  if (!Array.isArray(message)) return;
  const [name, needsResponse, data] = message;
  if (name === "resp") {
    const callback = awaitingResponses.shift();
    if (callback) callback(data);
    return;
  }
  let answer;
  const request = Object.prototype.hasOwnProperty.call(requests, name) ? requests[name] : null;
  if (request) {
    try { answer = request(data); } catch (e) { console.warn(e && e.message !== undefined ? e.message : e); }
  } else {
    console.print("unknown rq from inspector", name);
  }
  if (needsResponse === true && outbound) write(["resp", false, answer]);
}

// ---- The pipe ----

function communicationError(e) {
  Window.this.modal({ type: "alert", debug: false,
    content: `Inspector communication error: ${e && e.message}<pre>${(e && e.stack) || ""}</pre>` });
}

function write(message) {
  if (!pipe) return;
  let bytes;
  try { bytes = bjson.pack(message); } catch (e) { return communicationError(e); }
  pipe.write(bytes).catch(e => { if (!e || e.message !== "broken pipe") communicationError(e); });
}

function send(name, data, callback) {
  if (callback) awaitingResponses.push(callback);
  write([name, !!callback, data]);
}

// The token's characters compared without a shortcut at the first difference.
function sameToken(given, token) {
  if (typeof given !== "string" || given.length !== token.length) return false;
  let difference = 0;
  for (let i = 0; i < token.length; ++i) difference |= given.charCodeAt(i) ^ token.charCodeAt(i);
  return difference === 0;
}

async function connected() {
  while (alive) {
    const p = new sys.Pipe();
    try {
      await p.connect(PIPE_NAME);
      return p;
    } catch (e) {
      p.close();
      // a refusal other than a missing inspector is not retried at once: that would spin
      await sleep(RETRY_MS);
    }
  }
  return null;
}

function isAuthentication(message, token) {
  return Array.isArray(message) && message.length === 3 && message[0] === "auth" && message[1] === false &&
    sameToken(message[2], token);
}

function authenticated() {
  outbound = send;
  drainLogs();
  requestSnapshot();
  drainFiles();
}

// Gives each message of the bytes to `each`. A message that does not read is dropped and the
// rest are read on; a declared length over the limit ends the connection, whose bytes can no
// longer be cut into messages.
function unpackEach(data, each, dropped) {
  for (let bytes = data; ; bytes = new ArrayBuffer(0)) {
    try {
      bjson.unpack(bytes, each);
      return;
    } catch (e) {
      if (e instanceof TypeError && e.message === "message longer than 64 MiB") throw e;
      dropped();
    }
  }
}

// Serves the connection until it ends; false when its first message was not the token.
async function readLoop(token) {
  let refused = false;
  while (alive && pipe && !refused) {
    const data = await pipe.read();
    if (!data) break;
    try {
      unpackEach(data, message => {
        if (outbound) handleMessage(message);
        else if (!refused && isAuthentication(message, token)) authenticated();
        else refused = true;
      }, () => { if (!outbound) refused = true; });
    } catch (e) {
      // before the token nothing is shown: only the user's own inspector may raise an alert
      if (outbound) throw e;
      refused = true;
    }
  }
  return !refused;
}

function closePipe() {
  outbound = null;
  awaitingResponses = [];
  if (pipe) pipe.close();
  pipe = null;
}

async function serve(token) {
  await sleep(0);
  if (disabled()) return stop();
  while (alive) {
    pipe = await connected();
    if (!pipe) return;
    bjson = new BJSON();
    try {
      write(["hello", false, debug.containerId()]);
      // a connection that was served is not made again
      if (await readLoop(token)) alive = false;
    } catch (e) {
      if (alive) communicationError(e);
    }
    closePipe();
    // the window may show another document's highlight, which that document's inspector set
    const lit = debug.highlightedElement();
    if (lit && lit.ownerDocument === document) debug.highlightElement(null);
    if (alive) await sleep(RETRY_MS);
  }
}

// ---- Stops ----

function atBreakpoint(fileName, lineNo, callStack) {
  if (!outbound) return DEBUGGER_CONTINUE;
  atBreakpointResponse = null;
  outbound("atBreakpoint", [fileName, lineNo, callStack]);
  document.state.disabled = true;
  try {
    while (outbound) {
      Window.this.doEvent("IO");
      const answer = atBreakpointResponse;
      if (!answer) continue;
      atBreakpointResponse = null;
      if (!Array.isArray(answer)) continue;
      const [op, data] = answer;
      if (op === "step") return data;
      if (op === "variables") {
        let variables = null;
        try { variables = debug.frameVariables(data + 2); } catch (e) { variables = null; }
        outbound("frameVariables", variables);
      }
    }
    return DEBUGGER_CONTINUE;
  } finally {
    document.state.disabled = false;
  }
}

// ---- The document's events ----

function pickedElement(e) {
  if (!e.ctrlKey || !e.shiftKey || !(e.target instanceof Element)) return false;
  if (outbound) outbound("highlighted", elementStack(e.target));
  debug.highlightElement(e.target);
  return true;
}

function unloaded() {
  alive = false;
  drainLogs();
  debug.setBreakpointHandler(null);
  // what is still to be written goes out before the pipe closes
  const window = Window.this;
  for (let round = 0; window && round < UNLOAD_IO_ROUNDS && pipe; ++round)
    if (!window.doEvent("I/O")) break;
  closePipe();
}

function listen() {
  document.on("keyup" + NS, e => {
    if (e.code !== "F5" && e.key !== "F5") return;
    document.dispatchEvent(new Event("reloaddocument", { bubbles: true }), true);
    return false;
  });
  document.on("unload" + NS, unloaded);
  document.on("^contentchange" + NS, requestSnapshot);
  document.on("^input" + NS, requestSnapshot);
  document.on("^mousedown" + NS, pickedElement);
  document.on("^mouseup" + NS, e => e.ctrlKey && e.shiftKey);
}

let bjson = null;
const originalConsole = { log: console.log, warn: console.warn, error: console.error };

function start() {
  debug.setResourceArrivalHandler(resourceArrived);
  debug.setConsoleOutputHandler((subsystem, severity, text) => addLog(subsystem, severity, [text]));
  console.log = (...args) => addLog(OT_SCRIPT, 0, args);
  console.warn = (...args) => addLog(OT_SCRIPT, 1, args);
  console.error = (...args) => addLog(OT_SCRIPT, 2, args);
  listen();
  const token = env.variable(TOKEN_VARIABLE);
  if (!token) {
    sleep(0).then(() => {
      if (disabled()) return stop();
      console.out(OT_SCRIPT, OS_WARNING, ["debug peer: no " + TOKEN_VARIABLE + " in the environment, no inspector connects"]);
    });
    return;
  }
  // one argument: this file never stops
  debug.setBreakpointHandler(atBreakpoint);
  serve(token);
}

if (typeof sys.Pipe === "function") start();
