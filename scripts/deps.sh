#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Sourced by scripts/run and scripts/test; uses sudo when not root.
set -euo pipefail

SONAVEIL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev            # unit tests
  clang libclang-rt-14-dev  # libFuzzer targets
  clang-format git        # the formatting check
  locales                 # a German locale for the number-format test
  sox                     # benchmark reference and sound checks
  ffmpeg                  # an independent decoder and tag reader for the exported FLAC, MP3 and Opus files
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6opengl6-dev  # the window, the sound output, the icon
  qt6-pdf-dev             # the documents inside the program when no PDF viewer is installed
  libpulse-dev            # the system volume of the program's sound, for the ear level
  libsqlite3-dev          # the listening log
  sqlite3                 # the fuzz seed of the user database
  libreaderwriterqueue-dev  # lock-free hand-overs between the window and the sound's thread
  pulseaudio pulseaudio-utils  # a real sound server for the tests
  xvfb xauth imagemagick  # screenshots of the real window
  libxcb1-dev             # the benchmark that times the window until it is mapped
  libebur128-dev libfluidsynth-dev fluid-soundfont-gm  # making the sound library
  libliquid-dev           # the notch filter's design
  libsndfile1-dev libsoxr-dev  # FLAC, MP3 and Opus export and own music in those formats
  qt6-translations-l10n   # Qt's own dialogs in German
  qt6-base-private-dev    # the window tests switch Qt's accessibility on to record its events
  dbus playerctl python3-dbusmock  # private buses, the media-control client, fake login manager and notices
  at-spi2-core python3-pyatspi  # reading the running window as a screen reader does
  libreoffice-writer-nogui poppler-utils  # reading back the printout's RTF and PDF files
  desktop-file-utils appstream dpkg-dev lintian  # the launcher entry, AppStream metadata, the package
  qt6-gtk-platformtheme gnome-themes-extra  # a dark GTK desktop for the window's look
  man-db groff-base       # rendering the manual pages in the install test
)

sonaveil_install_deps() {
  local missing=()
  for p in "${SONAVEIL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
