#!/usr/bin/env bash
# Plays the release build. Until the game window lands, the game runs headless and
# prints what happens (state changes, balances, saves, log lines) to the terminal.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "play: this build has no game window yet; running the game headless for 30 s" >&2
exec "$root/build/release/app/tidytides" --headless --seconds 30 --trace /dev/stdout "$@"
