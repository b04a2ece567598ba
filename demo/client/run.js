// The sample's outside client: a standalone script that writes a numbered line to standard
// output and one to standard error, four times a second, until it is ended. Console lines go
// to standard output; standard error is written through a TTY handle of "@sys" on descriptor
// 2, which takes a terminal, a pipe or a socket. When descriptor 2 is a file, which a TTY
// refuses, its lines take the console's error form instead.
import * as sys from "@sys";

function errorStream() {
  try {
    return new sys.TTY(2, false);
  } catch {
    return undefined;
  }
}

// A standalone script has no timers: a child that sleeps a quarter second sets the pace.
const pause = () => sys.spawn(["sleep", "0.25"], { stdin: "ignore", stdout: "ignore", stderr: "ignore" }).wait();

async function writeLines(stderr) {
  for (let count = 1; ; ++count) {
    console.log(`velko client: line ${count} on stdout`);
    const line = `velko client: line ${count} on stderr`;
    if (stderr) await stderr.write(line + "\n");
    else console.error(line);
    await pause();
  }
}

writeLines(errorStream()).catch((e) => {
  console.error("velko client:", e.message);
  application.quit(1);
});
application.run();
