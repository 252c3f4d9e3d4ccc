#!/usr/bin/env bash
# A private PulseAudio server with a null sink for the tests; its monitor can be recorded
# to check what was really played. Sourced by scripts/test.
sonaveil_pulse_start() {
  local dir="$1"
  mkdir -p "$dir/run" "$dir/cfg" "$dir/data"
  chmod 700 "$dir/run"
  export XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/cfg" XDG_DATA_HOME="$dir/data" PULSE_SERVER="unix:$dir/run/native"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes -n \
    --load="module-null-sink sink_name=testsink rate=44100 channels=2 format=s16le norewinds=1" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/run/native" \
    --log-target="file:$dir/pulse.log"
  local tries=0
  until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && { echo "PulseAudio did not start"; cat "$dir/pulse.log"; return 1; }
    sleep 0.05
  done
  pactl set-default-sink testsink
}

sonaveil_pulse_stop() {
  pulseaudio --kill 2>/dev/null || true
}
