#!/usr/bin/env bash
# Plays a steady 997 Hz tone for five minutes (or $1 seconds) through a private PulseAudio
# null sink while every core is kept busy by other processes, records the sink's monitor
# and prints the dropouts; then the window thread's time per refill with all sources on.
# `--ever-new` as $2 plays the noises and the nature sound "Immer neu" beside the tone. On two
# cores of a larger machine: taskset -c 0,1 bench/playback_dropouts.sh 3600 --ever-new
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN:-build/test/bin}
seconds=${1:-300}
source scripts/pulse.sh
sonaveil_pulse_start "$PWD/build/pulse-bench"
busy=()
for i in $(seq "$(nproc)"); do (while :; do :; done) & busy+=($!); done
cleanup() { kill "${busy[@]}" 2>/dev/null || true; sonaveil_pulse_stop; }
trap cleanup EXIT
echo "$(nproc) busy loops running; playing for $seconds s"
"$bin/sonaveil-playbench" "$seconds" ${2:+"$2"}
