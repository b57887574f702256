#!/usr/bin/env bash
# Plays the release build in its window. Without a display the game says so and
# explains how to run it headless or take a screenshot instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec "$root/build/release/app/tidytides" "$@"
