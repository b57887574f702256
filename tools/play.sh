#!/usr/bin/env bash
# Plays the release build in its window. Without a display the game says so and
# explains how to run it headless, take a screenshot, or run the window on SDL's
# offscreen driver (SDL_VIDEODRIVER=offscreen; give it --seconds, nobody can close it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exec "$root/build/release/app/tidytides" "$@"
