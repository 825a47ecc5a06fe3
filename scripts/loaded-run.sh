#!/usr/bin/env bash
# The whole test command as a busy shared machine runs it: a fresh clone of
# HEAD in a folder of its own, an empty compiler cache, the command pinned to
# two cores and two busy loops pinned to the same two cores.
#   scripts/loaded-run.sh [CORES]   CORES as taskset takes them (default 0,1)
# Prints PASS or FAIL and the wall time, and exits with the command's status.
# Only what is committed is run. The folder: $ZEL_LOADED_DIR, else a new one
# under $TMPDIR; it is removed at the end unless ZEL_LOADED_KEEP=1.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORES="${1:-0,1}"
DIR="${ZEL_LOADED_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/zel-loaded.XXXXXX")}"
mkdir -p "$DIR"
LOG="$DIR/run.log"
COMMIT="$(git -C "$ROOT" rev-parse HEAD)"

busy=()
finish() {
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait "${busy[@]}" 2>/dev/null || true
  if [ "${ZEL_LOADED_KEEP:-0}" != 1 ]; then
    rm -rf "$DIR/src" "$DIR/ccache"
  fi
}
trap finish EXIT

rm -rf "$DIR/src" "$DIR/ccache"
git clone -q --no-hardlinks "$ROOT" "$DIR/src"
git -C "$DIR/src" checkout -q --detach "$COMMIT"
mkdir -p "$DIR/ccache"

for _ in 1 2; do
  taskset -c "$CORES" bash -c 'while :; do :; done' &
  busy+=("$!")
done

echo "loaded run of ${COMMIT:0:12} on cores $CORES (log: $LOG)"
start=$(date +%s)
status=0
(cd "$DIR/src" && CI=true CCACHE_DIR="$DIR/ccache" taskset -c "$CORES" bash .ci/run) </dev/null >"$LOG" 2>&1 ||
  status=$?
wall=$(($(date +%s) - start))

grep -E 'tests passed|tests failed' "$LOG" | tail -n 1 || true
sed -n '/The following tests FAILED/,$p' "$LOG"
result=PASS
[ "$status" -eq 0 ] || result=FAIL
printf '%s: %d min %02d s wall, exit status %d\n' "$result" $((wall / 60)) $((wall % 60)) "$status"
exit "$status"
