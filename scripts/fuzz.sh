#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan/UBSan) and runs them.
#   scripts/fuzz.sh                   every target, DEFAULT_SECONDS each
#   scripts/fuzz.sh TARGET [SECONDS]  one target (name as in fuzz/fuzz_NAME.cpp)
# New inputs go to build/fuzz/corpus/NAME (the seeds in fuzz/corpus/NAME stay
# as they are); crashes, leaks and hangs to fuzz/crashes/NAME/. Extra
# libFuzzer options can be given in FUZZ_OPTS. FUZZ_JOBS=N runs N targets at
# once (default 1): each one's output then stays in its log, and a line says
# how it ended; the failed ones are named again at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DEFAULT_SECONDS=60
PACKAGES+=("${TEST_PACKAGES[@]}" llvm-14)
ensure_packages

BUILD="$ROOT/build/fuzz"
export CC=clang-14 CXX=clang++-14
configure_only "$BUILD" -DZEL_FUZZ=ON -DZEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only"
cmake --build "$BUILD" -j "$(jobs)" --target zel_fuzzers

targets=()
if [ $# -ge 1 ]; then
  [ -f "$ROOT/fuzz/fuzz_$1.cpp" ] || { echo "no fuzz target $1 (fuzz/fuzz_$1.cpp)"; exit 2; }
  targets=("$1")
else
  for f in "$ROOT"/fuzz/fuzz_*.cpp; do
    n="$(basename "$f" .cpp)"
    targets+=("${n#fuzz_}")
  done
fi
seconds="${2:-$DEFAULT_SECONDS}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"

# A finding at exit can be cut short by the process's end, which then
# reports success: the log is read for the start of any report as well.
findings='ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|deadly signal'

# run_target NAME [quiet]: fuzzes one target; false when it found a problem.
run_target() {
  local t="$1" quiet="${2:-}"
  local work="$BUILD/corpus/$t" crashes="$ROOT/fuzz/crashes/$t" log="$BUILD/fuzz_$t.log"
  mkdir -p "$work" "$crashes"
  [ -n "$quiet" ] || echo "== fuzz_$t for ${seconds}s"
  # The program's own standard output (datagram echo) is closed.
  local run=("$BUILD/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
             -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$crashes/" ${FUZZ_OPTS:-}
             "$work" "$ROOT/fuzz/corpus/$t")
  local rc=0
  if [ -n "$quiet" ]; then
    "${run[@]}" >"$log" 2>&1 || rc=$?
  else
    "${run[@]}" 2>&1 | tee "$log" || rc=$?
  fi
  if [ "$rc" -ne 0 ] || grep -qE "$findings" "$log"; then
    # One write, so lines of targets ending together do not mix.
    printf '%s\n' "fuzz_$t found a problem (exit status $rc): see $log and $crashes" \
      "  $(grep -m1 -E "$findings|fuzz invariant broken" "$log" || true)"
    return 1
  fi
  [ -z "$quiet" ] || echo "fuzz_$t ok: $(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?') runs"
}

parallel="${FUZZ_JOBS:-1}"
[[ "$parallel" =~ ^[1-9][0-9]*$ ]] || { echo "FUZZ_JOBS must be a positive number, not '$parallel'"; exit 2; }

failed=()
if [ "$parallel" -eq 1 ]; then
  for t in "${targets[@]}"; do
    run_target "$t" || failed+=("$t")
  done
else
  echo "== ${#targets[@]} targets for ${seconds}s each, $parallel at once; logs in $BUILD/fuzz_NAME.log"
  declare -A running=()   # pid -> target
  next=0
  while [ "$next" -lt "${#targets[@]}" ] || [ "${#running[@]}" -gt 0 ]; do
    while [ "$next" -lt "${#targets[@]}" ] && [ "${#running[@]}" -lt "$parallel" ]; do
      run_target "${targets[$next]}" quiet &
      running[$!]="${targets[$next]}"
      next=$((next + 1))
    done
    done_pid=""
    rc=0
    wait -n -p done_pid "${!running[@]}" || rc=$?
    [ -n "$done_pid" ] || continue
    [ "$rc" -eq 0 ] || failed+=("${running[$done_pid]}")
    unset "running[$done_pid]"
  done
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "${#failed[@]} of ${#targets[@]} targets found a problem: ${failed[*]}"
  exit 1
fi
echo "all ${#targets[@]} targets ran clean"
