#!/usr/bin/env bash
# Sets up, builds the optimised runner `velko` and the packager `velko-pack`, packs the sample
# application demo/sample/ into ./velko-sample and runs it. Headless (the default) it plays the
# steps of demo/sample-steps.txt (a hover, a click, Tab, the settings dialog with a word typed
# into it and OK, the about box, the quit question answered "No", Start, which runs the outside
# client demo/client/run.js and shows its lines, the wheel, a wait for the
# page's ticker, a click into a field and an input method's composition there, a line typed into
# the form's next field, the page's menu by a right click with Down twice, Up in the number
# input, the next size in the dropdown of sizes by a click, Down and Enter, a word of the
# selectable note taken by a double click, copied and pasted into the line field, the Lottie
# animation at the page's end and a click that plays the clip beside it, which
# the build makes with ffmpeg and this puts beside the program), a click into the terminal
# that holds the page's log, a click on Redraw that draws the page's canvas again, a click on
# Colour that colours the code sample through the Tokenizer and shows a date and a number in two
# locales and a text read back from the clipboard, a click on the link in the notes frame below
# the terminal, which loads its next page there, and Back beside it, which steps its history
# back, then Write… below the tree of places, which opens the writing panel at the page's end: a
# click into its rich-text editor, B and a word typed in bold, List, and Print, which prints the
# pager's notes page on the virtual printer as velko-print-1.pdf here (its page count and title
# are printed by pdfinfo), writing the active window's image (the
# dialog's while one runs) after each as velko-NAME.png here, and at the end velko-window-1.png before its window is closed;
# with VELKO_DISPLAY=sdl it shows a real window
# until the user closes it. Headless, the same steps are played again with `--gfx gdi`, which
# draws through GDI+, writing the same images and the printed PDF into gdi/ here. Then the
# sample runs in debug mode under velko-inspect (demo/debug-commands.txt, demo/debug-steps.txt), which stops it in a click listener, and the
# transcript's summary is printed. Then it runs the standalone script demo/script-sample/run.js
# with `velko` twice and prints the exit code of each.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velko velko-pack velko_demo_clip velko-inspect
velko=$(realpath "$build/runner/velko")
inspect=$(realpath "$build/tools/velko-inspect/velko-inspect")
clip=$(realpath "$build/demo/sample-clip.mp4")
cd "$here"
"$(dirname "$velko")/velko-pack" "$root/demo/sample" velko-sample
echo "packed $root/demo/sample into $here/velko-sample"
# The clip the page plays, which the build made, beside the program.
cp "$clip" sample-clip.mp4
# The starting settings beside the program, which name the outside client that Start runs.
python3 -c 'import json, sys; print(json.dumps({"user": "ada", "theme": "light", "client": sys.argv[1:]}, indent=2))' \
  "$velko" "$root/demo/client/run.js" > settings.json
images=()
if [ "${VELKO_DISPLAY:-null}" = null ]; then
  export VELKO_INPUT=$root/demo/sample-steps.txt
  for name in $(sed -n 's/^snap \([A-Za-z0-9_-]*\).*/\1/p' "$VELKO_INPUT") window-1; do images+=("velko-$name.png"); done
  rm -f "${images[@]}" velko-print-*.pdf
  # Nobody hears a headless run: what the sound output plays goes to a file here (SDL's disk driver).
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-$here/velko-sound.raw}
fi
# The sample keeps the settings its dialog answers under the application-data folder: one of
# this folder's own, emptied first, so that each run starts from the settings.json above.
export XDG_CONFIG_HOME=$here/velko-config
rm -rf "$XDG_CONFIG_HOME/velko-sample"
status=0
./velko-sample || status=$?
unset VELKO_INPUT
echo "velko-sample ended with $status"
if pgrep -f "$root/demo/client/run.js" >/dev/null; then echo "  left its client running"; status=1; fi
[ -f "$XDG_CONFIG_HOME/velko-sample/settings.json" ] && echo "  saved its settings in $XDG_CONFIG_HOME/velko-sample/settings.json"
# Each image, then the printed document's page count and title, in the folder given.
report_run() {
  for image in "${images[@]}"; do
    if [ -f "$1$image" ]; then echo "  wrote $here/$1$image"; else echo "  did not write $1$image"; status=1; fi
  done
  if [ -f "${1}velko-print-1.pdf" ]; then
    echo "  printed $here/${1}velko-print-1.pdf:"
    pdfinfo "${1}velko-print-1.pdf" | sed -n 's/^\(Pages\|Title\): */    \1: /p' || status=1
  else
    echo "  printed no velko-print-1.pdf"; status=1
  fi
}
# The same steps drawn through GDI+: the images and the printed document go to gdi/.
if [ "${VELKO_DISPLAY:-null}" = null ]; then
  report_run ""
  rm -rf gdi "$XDG_CONFIG_HOME/velko-sample"
  mkdir gdi
  code=0
  VELKO_INPUT=$root/demo/sample-steps.txt VELKO_SNAPSHOTS=$here/gdi VELKO_PRINT_DIR=$here/gdi SDL_DISKAUDIOFILE=$here/gdi/velko-sound.raw \
    ./velko-sample --gfx gdi || code=$?
  echo "velko-sample --gfx gdi ended with $code"
  [ "$code" = 0 ] || status=1
  if pgrep -f "$root/demo/client/run.js" >/dev/null; then echo "  left its client running"; status=1; fi
  report_run gdi/
fi
# Headless, the sample runs again in debug mode under velko-inspect, which plays
# demo/debug-commands.txt while the sample plays demo/debug-steps.txt: the inspector highlights
# the form, stops the second button's click listener at a breakpoint, reads its variables and
# lets it go on. Its transcript, a line of JSON a message, goes to velko-debug.jsonl.
if [ "${VELKO_DISPLAY:-null}" = null ]; then
  rm -f velko-debug.png
  code=0
  # its click's sound goes to a file of its own, so the sample's first run keeps its own
  VELKO_INPUT=$root/demo/debug-steps.txt SDL_DISKAUDIOFILE=$here/velko-debug-sound.raw "$inspect" --limit 45000 --commands "$root/demo/debug-commands.txt" ./velko-sample --debug \
    > velko-debug.jsonl || code=$?
  echo "velko-inspect ./velko-sample --debug ended with $code"
  python3 "$root/demo/debug-summary.py" velko-debug.jsonl || status=1
  if [ -f velko-debug.png ]; then echo "  wrote $here/velko-debug.png"; else echo "  did not write velko-debug.png"; status=1; fi
fi
# Twice: the script counts its runs in a storage in this folder, so the second prints one more.
for run in 1 2; do
  code=0
  "$velko" "$root/demo/script-sample/run.js" || code=$?
  echo "velko demo/script-sample/run.js ended with $code"
done
exit $status
