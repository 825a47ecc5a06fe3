#!/bin/sh
# resetScreenAuth.sh APP_ID
# Forgets the screen-cast grants the desktop portal keeps for the application,
# so the next share asks the user again. X11 sessions keep none.
set -u

if [ "$#" -lt 1 ] || [ -z "$1" ]; then
    echo "usage: resetScreenAuth.sh APP_ID" >&2
    exit 2
fi
app_id=$1

if ! command -v gdbus >/dev/null 2>&1; then
    echo "resetScreenAuth.sh: gdbus missing, nothing reset" >&2
    exit 0
fi
store() {
    method=$1
    shift
    gdbus call --session --timeout 5 \
        --dest org.freedesktop.impl.portal.PermissionStore \
        --object-path /org/freedesktop/impl/portal/PermissionStore \
        --method "org.freedesktop.impl.portal.PermissionStore.$method" "$@"
}
# List answers "(['id1', 'id2'],)"; every id gets this application's grant removed.
ids=$(store List screencast 2>/dev/null | tr -d "()[],'" ) || ids=
if [ -z "$ids" ]; then
    echo "resetScreenAuth.sh: no screen-cast grants to reset" >&2
    exit 0
fi
for id in $ids; do
    store DeletePermission screencast "$id" "$app_id" >/dev/null 2>&1 || true
done
exit 0
