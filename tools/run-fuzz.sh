#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", in build/fuzz) and runs the binary-format
# reader fuzzer on a scratch copy of fuzz/corpus/nrbf, so new inputs it finds do not
# touch the committed seeds. Fails on any crash, sanitizer report or leak.
#   tools/run-fuzz.sh [SECONDS]    (default 20)
set -euo pipefail

seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset fuzz -B build/fuzz -DTT_COMPONENTS="core;nrbf" >/dev/null
cmake --build build/fuzz --target tt_fuzz_nrbf

work="$(mktemp -d "${TMPDIR:-/tmp}/tt-fuzz-nrbf.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp fuzz/corpus/nrbf/* "$work/corpus/"

status=0
build/fuzz/fuzz/tt_fuzz_nrbf "$work/corpus" \
  -max_total_time="$seconds" -detect_leaks=1 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
  mkdir -p build/fuzz/artifacts
  cp "$work"/artifacts/* build/fuzz/artifacts/ 2>/dev/null || true
  echo "run-fuzz: FAILED (exit $status); reproducers in build/fuzz/artifacts" >&2
  exit 1
fi
echo "run-fuzz: no crash or leak in ${seconds}s"
