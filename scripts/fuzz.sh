#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan/UBSan) and runs them.
#   scripts/fuzz.sh                   every target, DEFAULT_SECONDS each
#   scripts/fuzz.sh TARGET [SECONDS]  one target (name as in fuzz/fuzz_NAME.cpp)
# New inputs go to build/fuzz/corpus/NAME (the seeds in fuzz/corpus/NAME stay
# as they are); crashes, leaks and hangs to fuzz/crashes/NAME/. Extra
# libFuzzer options can be given in FUZZ_OPTS.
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

status=0
for t in "${targets[@]}"; do
  work="$BUILD/corpus/$t"
  crashes="$ROOT/fuzz/crashes/$t"
  log="$BUILD/fuzz_$t.log"
  mkdir -p "$work" "$crashes"
  echo "== fuzz_$t for ${seconds}s"
  # The program's own standard output (datagram echo) is closed.
  rc=0
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$crashes/" ${FUZZ_OPTS:-} \
      "$work" "$ROOT/fuzz/corpus/$t" 2>&1 | tee "$log" || rc=$?
  if [ "$rc" -ne 0 ] || grep -qE "$findings" "$log"; then
    echo "fuzz_$t found a problem (exit status $rc): see $log and $crashes"
    status=1
  fi
done
exit $status
