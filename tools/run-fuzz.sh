#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", in build/fuzz: the whole game, with clang,
# coverage instrumentation and ASan/UBSan) and runs each on a scratch copy of its seed
# corpus (fuzz/corpus/<name>), so new inputs it finds do not touch the committed seeds:
#   nrbf    the binary-format reader of the save file               SECONDS  (default 20)
#   script  the script loader, and what it accepts run on a session  EACH     (default 5)
#   remote  the remote-config getters and the game's tuning readers  EACH
#   save    a few headless frames of the game from a generated save  EACH
# Runs them all, then fails if any crashed, hung, leaked or tripped a sanitizer; the
# inputs that did are copied to build/fuzz/artifacts/<name>/.
#   tools/run-fuzz.sh [SECONDS [EACH]]
set -euo pipefail

seconds="${1:-20}"
each="${2:-5}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# TT_COMPONENTS is cached: an empty value builds the whole tree, which the game's
# targets need, also in a folder an earlier run configured for fewer components.
cmake --preset fuzz -B build/fuzz -DTT_COMPONENTS="" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/tt-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf build/fuzz/artifacts

failed=()
# run <name> <seconds> [libFuzzer flags...]
run() {
  local name="$1" time="$2"
  shift 2
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts" "$work/$name/tmp"
  cp fuzz/corpus/"$name"/* "$work/$name/corpus/"
  local status=0
  echo "run-fuzz: $name for ${time}s"
  # The targets' temporary folders go under $work, which goes away whatever happens.
  TMPDIR="$work/$name/tmp" build/fuzz/fuzz/tt_fuzz_"$name" "$work/$name/corpus" \
    -max_total_time="$time" -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$work/$name/artifacts/" "$@" || status=$?
  # A slow-unit-* file only reports an input that took long but finished.
  local found
  found="$(find "$work/$name/artifacts" -type f ! -name 'slow-unit-*')"
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    mkdir -p build/fuzz/artifacts/"$name"
    cp "$work/$name"/artifacts/* build/fuzz/artifacts/"$name"/ 2>/dev/null || true
    failed+=("$name (exit $status)")
  fi
}

# -timeout: seconds one input may take before it counts as a hang.
# -close_fd_mask=1: the game's own standard output (autopilot lines) is not the log.
# The reader needs only its own library, so it runs even when the game does not build.
cmake --build build/fuzz --target tt_fuzz_nrbf
run nrbf "$seconds" -timeout=10

start=$SECONDS
if cmake --build build/fuzz --target tt_fuzz_script tt_fuzz_remote tt_fuzz_save; then
  echo "run-fuzz: the game's targets built in $((SECONDS - start))s"
  run script "$each" -timeout=10 -dict=fuzz/script.dict -close_fd_mask=1
  run remote "$each" -timeout=10 -dict=fuzz/remote.dict
  # A save takes every byte it is given: libFuzzer starts at full length at once.
  run save "$each" -timeout=60 -max_len=512 -len_control=0 -close_fd_mask=1
else
  failed+=("the game's targets (build)")
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: FAILED: ${failed[*]} (reproducers, if any, in build/fuzz/artifacts)" >&2
  exit 1
fi
echo "run-fuzz: no crash, hang or leak (nrbf ${seconds}s; script, remote, save ${each}s each)"
