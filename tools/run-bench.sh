#!/usr/bin/env bash
# Runs every benchmark program of the release build and collects their figures as
# JSON in build/release/bench-results/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/release/bench-results"
mkdir -p "$out"
found=0
for exe in "$root"/build/release/bench/*/tt_bench_*; do
  [ -x "$exe" ] || continue
  found=1
  name="$(basename "$exe")"
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json 2>&1 || "$exe"
done
[ "$found" = 1 ] || echo "run-bench: no benchmark programs were built" >&2
