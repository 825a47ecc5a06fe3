#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PACKAGES+=("${TEST_PACKAGES[@]}")
ensure_packages
BUILD="$ROOT/build/asan"
configure_tests "$BUILD"
cmake --build "$BUILD" -j "$(jobs)"

cd "$BUILD"
status=0
ctest --output-on-failure -j "$(test_jobs)" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    # A failing test's own lines come long before ctest's closing summary;
    # repeat its first failures last, short, so the log's end names them.
    for name in $(cut -d: -f2 Testing/Temporary/LastTestsFailed.log 2>/dev/null); do
        echo "=== $name:"
        awk -v t="$name" '
            $0 ~ ("^[0-9]+/[0-9]+ Testing: " t "$") { on = 1 }
            on && /^FAIL!|^QFATAL|^SUMMARY: |runtime error:/ && !seen[$0]++ { print substr($0, 1, 300) }
            /" end time: / { on = 0 }' Testing/Temporary/LastTest.log | head -4
    done
fi
exit "$status"
