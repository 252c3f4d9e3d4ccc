#!/bin/bash
# Starts the program on a fresh folder under Xvfb with an accessibility bus of its own and
# reads it as a screen reader does (atspi_check.py). Usage: atspi_check.sh BINDIR [SCALE [setup]]
# With a SCALE the program runs at that QT_SCALE_FACTOR on a screen as much larger. The first
# start's assistant is left for later unless "setup" asks to read it (in German, the desktop's
# language it then chooses first).
set -u
bin="$1"
scale="${2:-1}"
mode="${3:-}"
screen=1024x768
check_args=
if [ "$scale" != 1 ]; then
  screen=2048x1536
  check_args=--scaled
fi
here="$(cd "$(dirname "$0")" && pwd)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$bin/sonaveil" "$dir/"
ln -s "$bin/sv.dll" "$dir/sv.dll"
# Data folders of this run's own: the screen reader reads the window, whatever the surrounding
# shell's folders hold. Unless "setup", a user who has seen the first start's assistant once.
mkdir -p "$dir/cfg/sonaveil" "$dir/data"
if [ "$mode" = setup ]; then
  check_args="$check_args --setup"
  language=de_DE.UTF-8
else
  echo "setup_offered=1" > "$dir/cfg/sonaveil/sonaveil.conf"
  language="${LANG:-C}"
fi
inner="$dir/inner.sh"
cat > "$inner" <<INNER
#!/bin/bash
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=\$!
sleep 1
LANG=$language LC_ALL=$language QT_SCALE_FACTOR=$scale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb HOME="$dir" XDG_CONFIG_HOME="$dir/cfg" XDG_DATA_HOME="$dir/data" "$dir/sonaveil" &
program=\$!
/usr/bin/python3 -u "$here/atspi_check.py" $check_args
status=\$?
kill -TERM \$program; wait \$program
kill \$launcher 2>/dev/null
exit \$status
INNER
chmod +x "$inner"
xvfb-run -a -s "-screen 0 ${screen}x24" dbus-run-session -- "$inner" 2>&1 | grep -v '^dbus-daemon\|SpiRegistry'
exit "${PIPESTATUS[0]}"
