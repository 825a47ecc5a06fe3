#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: Debian packages, build folders, ccache.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qtbase5-dev qtbase5-dev-tools qtbase5-private-dev libqt5svg5-dev
  libjsoncpp-dev libqrencode-dev
  fonts-noto-cjk qttranslations5-l10n zip unzip xvfb xauth time lld
  libxcb1-dev libxcb-xfixes0-dev icewm xcompmgr picom x11-utils
  # xdg-mime: run.sh makes the built client the opener of its link schemes.
  xdg-utils
)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }
# Tests mostly wait (timers of the program and the stand-in): twice as many
# run at once as there are cores.
test_jobs() { echo $(( 2 * $(jobs) )); }

# configure_only DIR [extra cmake args...]
configure_only() {
  local dir="$1"; shift
  export CCACHE_BASEDIR="$ROOT"
  export CCACHE_NOHASHDIR=1
  # Sources compiled with a precompiled header are cacheable only so.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  # A miss runs the compiler once and takes the headers from its depfile, not
  # the preprocessor first: on an empty cache that doubled a file's compile.
  export CCACHE_DEPEND=1
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@"
}

# configure_build DIR [extra cmake args...]: configures and builds everything.
configure_build() {
  local dir="$1"; shift
  configure_only "$dir" "$@"
  cmake --build "$dir" -j "$(jobs)"
}

# configure_build_target DIR TARGET [extra cmake args...]: configures, then
# builds only TARGET and what it links.
configure_build_target() {
  local dir="$1" target="$2"; shift 2
  configure_only "$dir" "$@"
  cmake --build "$dir" -j "$(jobs)" --target "$target"
}

# The test configuration: ASan/UBSan, tests and fuzz replays, and the
# benchmarks compiled (not run) so they cannot rot unseen. Built with clang,
# which compiles it in less than half the time GCC takes (the release build,
# scripts/run.sh, stays with GCC).
# configure_tests DIR [extra cmake args...]
# The desktop test's window managers beside icewm, and the session and
# accessibility buses it finds the program's controls on.
TEST_PACKAGES=(clang-14 libclang-rt-14-dev openbox metacity kwin-x11 dbus at-spi2-core)
TEST_CXX=clang++-14
TEST_CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_BUILD_BENCH=ON "-DCMAKE_CXX_COMPILER=$TEST_CXX")
configure_tests() {
  local dir="$1"; shift
  # A folder configured with another compiler starts afresh: CMake itself
  # would drop the cache, and with it the settings given here. CMake keeps
  # the full path after the first configure, the name as given after a later
  # one.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?$TEST_CXX\$" "$dir/CMakeCache.txt"; then
    echo "$dir was configured with another compiler: building it anew with $TEST_CXX"
    rm -rf "$dir"
  fi
  configure_only "$dir" "${TEST_CMAKE_ARGS[@]}" "$@"
}
