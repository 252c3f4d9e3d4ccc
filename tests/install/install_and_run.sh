#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the launcher entry, the AppStream
# metadata and the icons, then starts the installed program offscreen with the install
# folder read-only and a fresh home, ends it the way a logout does, and finds Setup.dat
# in the user's configuration folder. The checks of its sound stream need the tests' sound
# server (scripts/test starts one); without one they are left out and the test says it skipped.
set -euo pipefail
build=$1
tmp=$(mktemp -d /tmp/sonaveil-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$tmp/install.log"
id=org.example.sonaveil.Sonaveil
for f in bin/sonaveil bin/sonaveil-render share/sonaveil/sv.dll share/sonaveil/Sonaveil_Manual_de.pdf \
  share/sonaveil/Sonaveil_Intro_en.pdf share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/16x16/apps/$id.png \
  share/icons/hicolor/256x256/apps/$id.png share/sonaveil/Sonaveil_Manual_de.chapters \
  share/sonaveil/Sonaveil_Manual_en.chapters share/man/man1/sonaveil.1.gz share/man/man1/sonaveil-render.1.gz \
  share/man/man1/sonaveil-library.1.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

version=$("$prefix/bin/sonaveil" --version)
[[ $version == "sonaveil "* ]] || fail "--version printed '$version'"
"$prefix/bin/sonaveil" --help | grep -q "^Usage: sonaveil" || fail "--help"

# The manual pages render without a warning, and every option --help names is in the page.
for page in sonaveil sonaveil-render sonaveil-library; do
  gz=$prefix/share/man/man1/$page.1.gz
  warnings=$(zcat "$gz" | groff -ww -z -man 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
  MANWIDTH=80 man -l "$gz" 2>&1 | grep -q "^NAME" || fail "man -l $page.1"
done
for option in $("$prefix/bin/sonaveil" --help | grep -o -- '--[a-z-]*' | sort -u); do
  zcat "$prefix/share/man/man1/sonaveil.1.gz" | grep -q -- "${option//-/\\\\-}" || fail "sonaveil.1 lacks $option"
done

# The program, installed read-only: as root through a read-only bind mount in a mount
# namespace of its own (root writes anywhere otherwise), else by taking the write rights.
home=$tmp/home
mkdir -p "$home"
server=1
pactl info > /dev/null 2>&1 || server=0
# The sink input of process $1 on the test server, once it plays (empty after 10 s).
sink_input() {
  for _ in $(seq 100); do
    local n
    n=$(pactl list sink-inputs 2>/dev/null | awk -v pid="\"$1\"" \
      '/^Sink Input #/ { n = substr($3, 2) } $1 == "application.process.id" && $3 == pid { print n; exit }')
    [ -n "$n" ] && echo "$n" && return
    sleep 0.1
  done
}
export -f sink_input
run() {
  env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$prefix/bin/sonaveil" &
  local pid=$!
  # Started once the platform plugin is loaded; then a logout's SIGTERM.
  for _ in $(seq 600); do
    grep -q libqoffscreen "/proc/$pid/maps" 2>/dev/null && break
    sleep 0.1
  done
  # One copy: a second start hands over to the first and ends at once with status 0; one with
  # --programme starts that programme in the first (its sound stream appears on the server).
  local socket=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}/sonaveil/instance name=
  for _ in $(seq 600); do
    name=$(env -u XDG_CONFIG_HOME HOME="$home" "$prefix/bin/sonaveil" --list-programmes 2>/dev/null | head -n 1)
    [ -S "$socket" ] && [ -n "$name" ] && break
    sleep 0.1
  done
  if [ "$server" -eq 1 ] && env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen timeout 20 "$prefix/bin/sonaveil" &&
    env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen timeout 20 "$prefix/bin/sonaveil" --programme "$name"; then
    local input
    input=$(sink_input "$pid")
    if [ -n "$input" ]; then
      echo handed > "$home/second-start"
      # The stream carries the program's name: the server keeps a volume given to it for the next start.
      pactl list sink-inputs | grep -q 'application.id = "org.example.sonaveil.Sonaveil"' && echo named > "$home/stream-named"
      pactl set-sink-input-volume "$input" 50%
      sleep 0.5
    fi
  fi
  kill -TERM "$pid"
  wait "$pid"
  [ "$server" -eq 1 ] || return 0
  # Started again with the same programme: its stream comes back at the volume it was given.
  env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$prefix/bin/sonaveil" --programme "$name" &
  pid=$!
  local again
  again=$(sink_input "$pid")
  [ -n "$again" ] && pactl list sink-inputs | awk -v n="#$again" '$1 == "Sink" { on = $3 == n } on && /Volume:/ { print; exit }' |
    grep -q " 50% " && echo kept > "$home/volume-kept"
  kill -TERM "$pid"
  wait "$pid"
}
export -f run
export prefix home server
if [ "$server" -eq 1 ]; then
  # The server remembers stream volumes as a desktop's does.
  restore=$(pactl load-module module-stream-restore restore_device=false)
  trap 'pactl unload-module "$restore" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fi
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  unshare -m bash -c 'mount --bind "$prefix" "$prefix" && mount -o remount,bind,ro "$prefix" &&
    ! touch "$prefix/bin/probe" 2>/dev/null && run'
else
  chmod -R a-w "$prefix"
  run
  chmod -R u+w "$prefix"
fi

if [ "$server" -eq 1 ]; then
  [ -f "$home/second-start" ] || fail "a second start did not hand its programme to the first copy"
  [ -f "$home/stream-named" ] || fail "the sound stream does not carry the program's name"
  [ -f "$home/volume-kept" ] || fail "a volume given to the stream was not there at the next start"
fi
setup=$home/.config/sonaveil/Setup.dat
[ -f "$setup" ] || fail "no Setup.dat in the configuration folder"
[ "$(stat -c %s "$setup")" -eq 624 ] || fail "Setup.dat is $(stat -c %s "$setup") bytes"
[ ! -e "$prefix/bin/Setup.dat" ] || fail "Setup.dat written beside the program"
echo "installed, validated, started read-only; Setup.dat in $setup"
if [ "$server" -eq 0 ]; then
  echo "SKIPPED: the second start's hand-over and the sound stream's name and volume (no sound server; scripts/test starts one)"
  exit 77
fi
