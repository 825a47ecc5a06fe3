#!/bin/sh
# resetSysConf.sh APP_ID
# Forgets the camera and microphone decisions the desktop portal keeps for the
# application, so the next use asks the user again.
set -u

if [ "$#" -lt 1 ] || [ -z "$1" ]; then
    echo "usage: resetSysConf.sh APP_ID" >&2
    exit 2
fi
app_id=$1

if ! command -v gdbus >/dev/null 2>&1; then
    echo "resetSysConf.sh: gdbus missing, nothing reset" >&2
    exit 0
fi
for device in camera microphone; do
    gdbus call --session --timeout 5 \
        --dest org.freedesktop.impl.portal.PermissionStore \
        --object-path /org/freedesktop/impl/portal/PermissionStore \
        --method org.freedesktop.impl.portal.PermissionStore.DeletePermission \
        devices "$device" "$app_id" >/dev/null 2>&1 \
        || echo "resetSysConf.sh: no $device decision to reset" >&2
done
exit 0
