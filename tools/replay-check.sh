#!/usr/bin/env bash
# Records SECONDS of autoplay (default ten minutes) from a new player's start, replays
# the file in a fresh folder and says whether the replay ends in the recording's state.
# Prints the file's size; the exit status is the replay's (1 when the dumps differ).
#   tools/replay-check.sh [SECONDS] [SEED] [BUILD]   (BUILD: build/release by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
seed="${2:-1}"
exe="$root/${3:-build/release}/app/tidytides"
if [ ! -x "$exe" ]; then
  echo "replay-check: no game at $exe (build it first)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$exe" --headless --autoplay --seed "$seed" --seconds "$seconds" --data-dir "$work/rec" \
  --record "$work/game.jsonl" >/dev/null 2>&1
echo "replay-check: ${seconds} s recorded, $(wc -l <"$work/game.jsonl") lines," \
  "$(wc -c <"$work/game.jsonl") bytes"
"$exe" --replay "$work/game.jsonl" --data-dir "$work/play" 2>&1 | grep "^replay:"
exit "${PIPESTATUS[0]}"
