#!/usr/bin/env bash
# Installs what the build needs and is missing, nothing else. Safe to run again; quick when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git lld
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev
  libicu-dev libuv1-dev zlib1g-dev libminizip-dev libmbedtls-dev ca-certificates
  rapidjson-dev w3c-sgml-lib media-types
  zip unzip
  libpng-dev libwebp-dev libjpeg62-turbo-dev libtiff-dev imagemagick webp gifsicle apngasm libmagick++-dev libgif-dev
  libxcursor-dev dmz-cursor-theme shared-mime-info adwaita-icon-theme
  # the desktop's file information and thumbnailer, oracles of the shell's icons and thumbnails
  libglib2.0-bin libgdk-pixbuf2.0-bin
  # archives linked into the programs (see cmake/static_libraries.cmake): the cursor reader's
  # client libraries and the font configuration's XML parser
  libx11-dev libxcb1-dev libxau-dev libxdmcp-dev libxrender-dev libxfixes-dev libexpat1-dev
  libsdl2-dev
  # real windows without a desktop: the X server the clipboard test starts for itself (and the
  # README's way to watch windows), and the desktop clipboard's other end in that test
  xvfb xclip
  # style sheets: the CSS parser and selector engine the style sheet code is measured against,
  # and real sheets for fixtures, fuzz seeds and benchmarks
  libmodest-dev libjs-bootstrap5 libjs-bootstrap4 libjs-jquery-ui node-normalize.css fonts-font-awesome
  # the system HTTP loader's substitute, and the peers of its tests
  libcurl4-openssl-dev libssl-dev python3
  # Direct2D and DirectWrite over cairo, FreeType and fontconfig; Clipper combines geometry;
  # pixman is the benchmark's floor; the fonts are the tests' own, read again by fonttools, which
  # also makes the colour-layer test font
  libcairo2-dev libfreetype-dev libfontconfig-dev libpolyclipping-dev libpixman-1-dev
  fonts-dejavu-core fonts-liberation2 fonts-droid-fallback python3-fonttools
  # the text analyzer: shaping, bidirectional levels, and the Unicode test data it is checked by
  libharfbuzz-dev libfribidi-dev unicode-data
  # hb-shape, the oracle of the Uniscribe shaping tests
  libharfbuzz-bin
  # text analysis of paragraphs: the monochrome emoji font that fallback finds for emoji sequences,
  # and the colour one the colour-glyph factory prefers
  fonts-symbola fonts-noto-color-emoji
  # markup: the parse benchmark's second peer, and real hand-written pages for the differential check
  libgumbo-dev debian-reference-en
  # the engine's HTTP and WebSocket clients: the response parser, the WebSocket peers of the
  # tests and the benchmark's peer client
  libhttp-parser-dev python3-websockets libwebsockets-dev
  # the constraint solver's peer in its differential test
  python3-kiwisolver
  # computed style: the reference hash its record hashing is checked against, and the styling
  # benchmark's peer
  libmurmurhash-dev liblitehtml-dev
  # painting: the glyph font the named icon table is converted from
  fonts-fork-awesome
  # SVG: the pixel oracle the SVG drawing tests compare against (run, never linked)
  librsvg2-bin
  # printing: the oracle of the virtual printer's PDF files (pages, size, title, words, pixels)
  poppler-utils
  # the runner's icon files, made from the icon theme's pictures
  icoutils
  # the oracles of the environment module's tests: the user folders' names as the desktop keeps
  # them, and the host's names
  xdg-user-dirs hostname
  # the system spell checker's substitute and its dictionary
  libhunspell-dev hunspell-en-us
  # screen readers on Linux: the accessibility toolkit and its bus bridge, and the bus, its
  # launcher and the client library of the bridge's test
  libatk1.0-dev libatk-bridge2.0-dev libatspi2.0-dev at-spi2-core dbus-daemon
  # the benchmarks' peers that their programs compile against (the test build compiles them
  # too): Pango, GLib, librsvg, SQLite and GTK 3 (also the file chooser shown with a display, and
  # the keyboard that drives it in its test)
  libpango1.0-dev libglib2.0-dev librsvg2-dev libsqlite3-dev libgtk-3-dev xdotool
  # child processes: the outside client that the front end's road starts, with its settings
  # file as argument, against a loopback TLS listener (certificate made by openssl)
  stunnel4 openssl
  # the demo's look for a client left running after the sample ended
  procps
  # video playback through FFmpeg's libraries (opened by the first file played), and the
  # program that makes the media fixtures and is the tests' oracle
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev ffmpeg
  # the Lottie player's renderer (opened by the first animation)
  librlottie-dev
  # the terminal's oracle: a screen of its own fed the same bytes (tests and the fuzz target only)
  libvterm-dev
  # the file watch's oracle: the kernel's file-system events as another reader gets them
  inotify-tools
  # the Audio class's decoder (opened by the first sound played), the oracle that decodes the
  # same files in its tests and makes their tones, and real sounds for fixtures and the demo
  libsndfile1-dev sox libsox-fmt-mp3 sound-theme-freedesktop
)

# one query for all of them (one each takes seconds)
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/ install ok installed$//p')
missing=()
for p in "${packages[@]}"; do
  [[ " ${installed[*]} " == *" $p "* ]] || missing+=("$p")
done
# node and npm may come from elsewhere than Debian's packages: only their absence matters
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
