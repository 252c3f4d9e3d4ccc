#!/usr/bin/env bash
# A night behind a closed window on a private PulseAudio null sink: wake-ups a second and
# processor time a minute with nothing playing and while the twelve noises and a nature sound
# play (`--ever-new` as $2: "Immer neu"), against paplay of the same sound in the same run.
#   bench/wakeups.sh [SECONDS] [--ever-new]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BIN:-build/test/bin}
source scripts/pulse.sh
sonaveil_pulse_start "$PWD/build/pulse-wake"
trap sonaveil_pulse_stop EXIT
"$bin/sonaveil-wakebench" "${1:-60}" ${2:+"$2"}
