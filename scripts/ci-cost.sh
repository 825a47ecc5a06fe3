#!/usr/bin/env bash
# What the test command costs, in CPU seconds: builds the test configuration
# from scratch in a folder of its own (no compiler cache), runs every test,
# and prints the CPU seconds of the build and of the test run, the ten
# heaviest build steps and the ten longest tests.
#   scripts/ci-cost.sh [JOBS]     JOBS defaults to the number of cores; the
#                                 tests run twice as many at once, as in test.sh
# The folder: $ZEL_COST_DIR, else build/ci-cost.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PACKAGES+=("${TEST_PACKAGES[@]}")
ensure_packages
JOBS="${1:-$(jobs)}"
DIR="${ZEL_COST_DIR:-$ROOT/build/ci-cost}"
rm -rf "$DIR"
mkdir -p "$DIR"
export CCACHE_DISABLE=1
export ZEL_STEP_LOG="$DIR/steps.tsv"
: >"$ZEL_STEP_LOG"

# CPU seconds (user + system) of a command and all it started.
#   cpu_of LABEL JOBS command...
cpu_of() {
  local label="$1" j="$2"; shift 2
  /usr/bin/time -o "$DIR/$label.time" -f "%U %S %e" "$@" && true
  local status=$?
  awk -v l="$label" -v j="$j" '{ printf "%-9s %7.0f CPU s (%.0f user, %.0f system), %.0f s wall with %s jobs\n", l, $1 + $2, $1, $2, $3, j }' \
    <(tail -n 1 "$DIR/$label.time") >>"$DIR/summary.txt"
  return $status
}

: >"$DIR/summary.txt"
launcher="$ROOT/scripts/step-cpu.sh"
cpu_of configure 1 cmake -S "$ROOT" -B "$DIR/build" -G Ninja "${TEST_CMAKE_ARGS[@]}" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" >"$DIR/configure.log"
cpu_of build "$JOBS" cmake --build "$DIR/build" -j "$JOBS" >"$DIR/build.log"
(cd "$DIR/build" && cpu_of tests "$((2 * JOBS))" ctest -j "$((2 * JOBS))" --output-on-failure >"$DIR/tests.log") || true

echo "== CPU seconds (log: $DIR) =="
cat "$DIR/summary.txt"
tail -n 3 "$DIR/tests.log" | sed -n '/tests passed/p'
echo "== Ten heaviest build steps (CPU s, user + system) =="
awk -F'\t' -v root="$DIR/build/" '{ sub(root, "", $3); printf "%8.1f  %s\n", $1 + $2, $3 }' "$ZEL_STEP_LOG" |
  sort -rn | head -n 10
echo "== Build CPU by kind of step =="
awk -F'\t' '{ k = ($3 ~ /\.o$/) ? "compile" : "link"; s[k] += $1 + $2; n[k]++ }
  END { for (k in s) printf "%8.0f  %s (%d steps)\n", s[k], k, n[k] }' "$ZEL_STEP_LOG"
echo "== Ten longest tests (wall s) =="
cost="$DIR/build/Testing/Temporary/CTestCostData.txt"
[ -f "$cost" ] && awk 'NF == 3 { printf "%8.1f  %s\n", $3, $1 }' "$cost" | sort -rn | head -n 10
grep -q '100% tests passed' "$DIR/tests.log"
