// A short coloured log in the terminal beside the moving pictures: a bold line, then a rule in
// the line-drawing characters, which SGR 11 selects for the bytes that follow and SGR 10 ends.
const escape = "\x1b[";

export function writeLog(document) {
  const log = document.getElementById("log").terminal;
  log.write(`${escape}32mok${escape}0m   the page loaded\r\n`);
  log.write(`${escape}33mwarn${escape}0m the clip waits for a click\r\n`);
  log.write(`${escape}1;36mAll the pictures are ready${escape}0m\r\n`);
  const rule = [0x1b, 0x5b, 0x33, 0x35, 0x3b, 0x31, 0x31, 0x6d, ...new Array(36).fill(0xc4), 0x1b, 0x5b, 0x31, 0x30, 0x3b, 0x30, 0x6d];
  log.write(new Uint8Array(rule));
}
