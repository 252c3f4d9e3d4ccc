#!/usr/bin/env bash
# A night's cost: the twelve noises and a nature sound played for $1 seconds (300) through a
# private PulseAudio null sink with the window hidden, once as loops and once "Immer neu", and
# paplay of a WAV of the same length and format through the same server: processor time per
# minute of sound (every thread), memory, and how many joins of ever new found their take late.
# `--busy N` as $2 keeps N loops busy beside it: taskset -c 0,1 bench/night.sh 600 --busy 2 is a
# laptop with two busy cores.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN:-build/test/bin}
seconds=${1:-300}
busyLoops=0
[ "${2:-}" = --busy ] && busyLoops=${3:-2}
source scripts/pulse.sh
sonaveil_pulse_start "${PULSE_DIR:-$PWD/build/pulse-night}"
tmp=$(mktemp -d -p "${TMPDIR:-/tmp}" sonaveil-night.XXXXXX)
busy=()
cleanup() { [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null; sonaveil_pulse_stop; rm -rf "$tmp"; }
trap cleanup EXIT
for ((i = 0; i < busyLoops; ++i)); do (while :; do :; done) & busy+=($!); done
echo "$busyLoops busy loops; playing for $seconds s"
"$bin/sonaveil-playbench" "$seconds" --night || echo "(late joins or no sound server: exit $?)"
"$bin/sonaveil-playbench" "$seconds" --night --ever-new || echo "(late joins or no sound server: exit $?)"
sox -n -r 44100 -c 2 -b 16 "$tmp/night.wav" synth "$seconds" pinknoise vol 0.2
/usr/bin/time -f "%U %S" -o "$tmp/paplay.time" paplay "$tmp/night.wav"
awk -v s="$seconds" '{ u = $1 + $2; printf "paplay: %.3f s of processor time per minute of sound (%.1f %% of a core)\n", u * 60 / s, 100 * u / s }' "$tmp/paplay.time"
