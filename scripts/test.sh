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
ctest --output-on-failure -j "$(test_jobs)" "$@"
