#!/usr/bin/env bash
# Installs what is missing, builds the client (not the tests), registers its
# link schemes for this user and starts it on the stand-in's simulated service.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
BUILD="$ROOT/build/release"
configure_build_target "$BUILD" QZelMeeting -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_BUILD_TESTS=OFF

APP="$BUILD/src/QZelMeeting"
DESKTOP_FILE=QZelMeeting.desktop

# lumoqzelmeeting:// and kestrove:// links open this build: a copy of the
# desktop file whose Exec is the built program, made the default handler.
register_url_schemes() {
  local apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
  # Exec quoting of desktop files: \ " ` $ escaped inside the quotes, then
  # every backslash doubled once more for the value itself.
  local exe="$APP"
  exe="${exe//\\/\\\\}"; exe="${exe//\"/\\\"}"; exe="${exe//\`/\\\`}"; exe="${exe//\$/\\\$}"
  exe="${exe//\\/\\\\}"
  mkdir -p "$apps"
  local line
  while IFS= read -r line; do
    case "$line" in
      Exec=*) printf 'Exec="%s" %%u\n' "$exe" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done <"$ROOT/packaging/$DESKTOP_FILE" >"$apps/$DESKTOP_FILE"
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$apps" >/dev/null 2>&1 || true
  fi
  if ! command -v xdg-mime >/dev/null 2>&1; then
    echo "Links: xdg-mime is not installed, so lumoqzelmeeting:// and kestrove:// are not made to open this build."
    return 0
  fi
  if xdg-mime default "$DESKTOP_FILE" x-scheme-handler/lumoqzelmeeting &&
    xdg-mime default "$DESKTOP_FILE" x-scheme-handler/kestrove; then
    echo "Links: lumoqzelmeeting:// and kestrove:// open $APP ($apps/$DESKTOP_FILE)."
  else
    echo "Links: xdg-mime could not make this build the handler of lumoqzelmeeting:// and kestrove://."
  fi
}
register_url_schemes

# What the client makes (logs, settings, uploads) is the user's alone.
umask 077

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$APP" "$@"
fi

# No display: the client runs under a virtual one that nobody sees, so no
# one could answer the privacy consent dialog; the setting answers it.
USER_DATA="${ZELMEETING_USER_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/QZelMeeting}"
USER_DATA="${USER_DATA%/}"
export ZELMEETING_ACCEPT_PRIVACY=1
cat <<EOF
No display: starting the client under a virtual display (xvfb-run).
  You will see no window; the client runs, logs in and handles links, but
  nothing it shows can be seen or clicked.
  The privacy policy and service agreement are accepted for you on a first
  start (ZELMEETING_ACCEPT_PRIVACY=1); start it with a display to read them.
  Its log: $USER_DATA/log/ZelMeeting_$(date +%Y%m%d).txt
  Stop it with Ctrl+C, or from another terminal: pkill -u "\$(id -un)" -x QZelMeeting
  To see the window, run it with a display, e.g. under a desktop session.
EOF
exec xvfb-run -a -s '-screen 0 1600x1000x24' "$APP" "$@"
