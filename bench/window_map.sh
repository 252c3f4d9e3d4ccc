#!/usr/bin/env bash
# How long the program takes until its window is mapped, against a bare Qt window of the same
# size, both started fresh on one Xvfb display and one session bus, as on a desktop (without a
# bus, Qt's accessibility would first launch one): the median of 7 starts each.
#   bench/window_map.sh BINDIR        (BINDIR: build/test/bin)
set -euo pipefail
bin=$(cd "${1:-build/test/bin}" && pwd)
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<INNER
#!/usr/bin/env bash
set -euo pipefail
median() { sort -n | awk '{ v[NR] = \$1 } END { print v[int((NR + 1) / 2)] }'; }
program=() bare=()
for round in 1 2 3 4 5 6 7; do
  # A fresh user each time: no configuration, no programmes, no diary yet.
  home=\$(mktemp -d)
  export XDG_RUNTIME_DIR=\$home
  program+=("\$(HOME=\$home XDG_CONFIG_HOME=\$home/cfg XDG_DATA_HOME=\$home/data QT_QPA_PLATFORM=xcb \
    "$bin/sonaveil-maptimer" "$bin/sonaveil")")
  rm -rf "\$home"
  bare+=("\$(QT_QPA_PLATFORM=xcb "$bin/sonaveil-maptimer" "$bin/sonaveil-barewindow")")
done
p=\$(printf '%s\n' "\${program[@]}" | median)
b=\$(printf '%s\n' "\${bare[@]}" | median)
echo "window mapped after \$p s, a bare Qt window of the same size after \$b s: \$(awk -v p=\$p -v b=\$b 'BEGIN { printf "%.1f", p / b }') x (median of 7 each)"
INNER
chmod +x "$inner"
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$inner" 2> >(grep -v "Failed to set fd limit" >&2)
