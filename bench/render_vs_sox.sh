#!/usr/bin/env bash
# Times sonaveil-render writing a 10-minute export (tone with vibrato and tremolo, a noise,
# a nature sound and music) against SoX synthesising a sine plus pink noise with a fade
# into a file of the same format, both on the same disk. Prints both and their ratio.
set -euo pipefail
bin=${1:-build/test/bin}
tmp=$(mktemp -d -p "${TMPDIR:-/tmp}" sonaveil-bench.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

sox -n -r 44100 -c 2 -b 16 "$tmp/noise.wav" synth 20 pinknoise vol 0.5
sox -n -r 44100 -c 2 -b 16 "$tmp/nature.wav" synth 90 brownnoise vol 0.5
sox -n -r 44100 -c 2 -b 16 "$tmp/music.wav" synth 150 sine 440 vol 0.5
{ for i in 0 1 2 3; do echo "noise $tmp/noise.wav"; done
  echo "nature $tmp/nature.wav"
  for i in 1 2 3 4 5; do echo "music $tmp/music.wav"; done; } > "$tmp/manifest"
"$bin/sonaveil-library" build "$tmp/manifest" -o "$tmp/sv.dll"

# The 624-byte setting: tone 997/1500 Hz with vibrato and tremolo, noise 3, nature 0 and
# music 1 switched on at moderate levels.
perl -e '
  my @f = (1, 1, 0, 997, 1500, 0.3, 0.3, 0.2, 0, 0, 0.3, 2, 2, 3, 2);
  my $r = pack("l< l< l< f<12", @f[0..14]);
  my @vol = (0) x 24; $vol[6] = $vol[7] = 0.1; $r .= pack("f<24", @vol) . ("\0" x 32);
  $r .= pack("f< f< l< f< f< l<", 0.2, 0.2, 0, 0.2, 0.2, 1);
  my @on = (0) x 24; $on[6] = $on[7] = 1; $r .= pack("l<24", @on) . ("\0" x 32);
  $r .= pack("l<6", 1, 1, 1, 1, 1, 1) . ("\0" x 260);
  print $r;' > "$tmp/setting.sv"
[ "$(stat -c %s "$tmp/setting.sv")" = 624 ] || { echo "setting is not 624 bytes"; exit 1; }

t0=$(date +%s.%N)
"$bin/sonaveil-render" --library "$tmp/sv.dll" --setting "$tmp/setting.sv" --duration 10 -o "$tmp/render.wav"
t1=$(date +%s.%N)
sox -n -r 44100 -c 2 -b 16 "$tmp/sox.wav" synth 600 sine 997 synth 600 pinknoise mix fade 0.2 600 2.3
t2=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {
  r = b - a; s = c - b;
  printf "10-minute export: sonaveil-render %.2f s (%.0f x real time), sox %.2f s; sonaveil-render is %.2f x as fast\n",
    r, 600 / r, s, s / r }'
