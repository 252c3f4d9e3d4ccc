#!/bin/bash
# Starts the program on a fresh folder under Xvfb with an accessibility bus of its own and
# reads it as a screen reader does (atspi_check.py). Usage: atspi_check.sh BINDIR [SCALE]
# With a SCALE the program runs at that QT_SCALE_FACTOR on a screen as much larger.
set -u
bin="$1"
scale="${2:-1}"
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
# A user who has seen the first start's assistant once, with data folders of this run's own:
# the screen reader reads the window, whatever the surrounding shell's folders hold.
mkdir -p "$dir/cfg/sonaveil" "$dir/data"
echo "setup_offered=1" > "$dir/cfg/sonaveil/sonaveil.conf"
inner="$dir/inner.sh"
cat > "$inner" <<INNER
#!/bin/bash
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=\$!
sleep 1
QT_SCALE_FACTOR=$scale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb HOME="$dir" XDG_CONFIG_HOME="$dir/cfg" XDG_DATA_HOME="$dir/data" "$dir/sonaveil" &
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
