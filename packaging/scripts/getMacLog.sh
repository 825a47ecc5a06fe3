#!/bin/sh
# getMacLog.sh LOG_DIR
# Gathers a snapshot of the machine into LOG_DIR for the log report.
set -u
# What it writes holds the logs: the user's alone.
umask 077

if [ "$#" -lt 1 ]; then
    echo "usage: getMacLog.sh LOG_DIR" >&2
    exit 2
fi
log_dir=$1
mkdir -p -- "$log_dir" || exit 1
out=$log_dir/system_info.txt

{
    echo "== date";        date
    echo "== uname";       uname -a
    echo "== os-release";  cat /etc/os-release 2>/dev/null
    echo "== cpu";         grep -m1 "model name" /proc/cpuinfo 2>/dev/null; nproc 2>/dev/null
    echo "== memory";      head -n 5 /proc/meminfo 2>/dev/null
    echo "== load";        cat /proc/loadavg 2>/dev/null
    echo "== disk";        df -h 2>/dev/null
    echo "== display";     echo "XDG_SESSION_TYPE=${XDG_SESSION_TYPE:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-} DISPLAY=${DISPLAY:-}"
    echo "== audio";       cat /proc/asound/cards 2>/dev/null
    echo "== video";       ls -l /dev/video* 2>/dev/null
} > "$out" 2>&1
exit 0
