#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each.
#   tests/fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# Each target starts from its seeds (corpus/<target>) and kept inputs
# (regressions/<target>), read only; what it learns goes to
# BUILD_DIR/fuzz-work/<target>, never into the tree. A crash, a broken
# promise, a leak, a timeout or running out of memory fails the run: the
# reproducer's path is printed with a short hex dump and its base64, so the
# input can be kept from a CI log alone (regressions/<target>/).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?build dir}"
seconds="${2:?seconds per target}"
shift 2
bin_dir="$build/tests/fuzz"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin_dir"/*_fuzz; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" _fuzz)")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $bin_dir (build the fuzz preset first)" >&2
  exit 1
fi

failed=()
for target in "${targets[@]}"; do
  exe="$bin_dir/${target}_fuzz"
  work="$build/fuzz-work/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  rm -rf "$artifacts"   # only this run's reproducers are reported
  mkdir -p "$work" "$artifacts"
  inputs=("$work")
  for dir in "$here/corpus/$target" "$here/regressions/$target"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts")
  # One dictionary per target, named after it (JSON keys, zip and RIFF tags...).
  [ -f "$here/dict/$target.dict" ] && options+=(-dict="$here/dict/$target.dict")
  echo "== fuzzing $target for ${seconds}s"
  # The log of a run is long: keep it, show its end.
  if ! "$exe" "${options[@]}" "${inputs[@]}" > "$build/fuzz-work/$target.log" 2>&1; then
    tail -n 60 "$build/fuzz-work/$target.log"
    failed+=("$target")
    for reproducer in "$artifacts"*; do
      [ -f "$reproducer" ] || continue
      echo "-- reproducer: $reproducer ($(stat -c %s "$reproducer") bytes)"
      head -c 512 "$reproducer" | od -A d -t x1z | head -n 20
      echo "-- base64 (first 4 KB):"
      head -c 4096 "$reproducer" | base64
      echo "-- keep it: cp $reproducer $here/regressions/$target/"
    done
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz-work/$target.log" | tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "every fuzz target ran ${seconds}s without a fault"
