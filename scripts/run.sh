#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client on the stand-in's simulated service.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
BUILD="$ROOT/build/release"
configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo

APP="$BUILD/src/QZelMeeting"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display is available. Run the client under a virtual display:"
  echo "  xvfb-run -a -s '-screen 0 1600x1000x24' $APP"
  exit 0
fi
exec "$APP" "$@"
