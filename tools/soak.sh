#!/usr/bin/env bash
# A long soak run: the sanitizer build's game, handed to the autopilot from a new
# player's start, checks its invariants every frame for SECONDS of simulated time
# (default two hours). Prints the autopilot's progress lines and the verdict; the exit
# status is the game's (3 when an invariant broke, non-zero on a sanitizer report).
#   tools/soak.sh [SECONDS] [SEED]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-7200}"
seed="${2:-1}"
exe="$root/build/debug/app/tidytides"
if [ ! -x "$exe" ]; then
  cmake --preset debug >/dev/null
  cmake --build "$root/build/debug" -j "$(nproc)" --target tidytides
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
start=$(date +%s)
set +e
"$exe" --headless --autoplay --invariants --seed "$seed" --seconds "$seconds" \
  --data-dir "$data" 2>&1 | grep --line-buffered -v "^\[log\]"
status=${PIPESTATUS[0]}
set -e
echo "soak: ${seconds} s simulated in $(($(date +%s) - start)) s of wall time, exit status $status"
exit "$status"
