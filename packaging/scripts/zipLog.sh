#!/bin/sh
# zipLog.sh ZIP_PATH USER_DATA_DIR
# Zips the log folder of the user-data directory into ZIP_PATH.
set -u
# What it writes holds the logs: the user's alone.
umask 077

if [ "$#" -lt 2 ]; then
    echo "usage: zipLog.sh ZIP_PATH USER_DATA_DIR" >&2
    exit 2
fi
zip_path=$1
data_dir=$2
case $zip_path in
    /*) ;;
    *) zip_path=$PWD/$zip_path ;;
esac

if [ ! -d "$data_dir/log" ]; then
    echo "zipLog.sh: no log folder in $data_dir" >&2
    exit 1
fi
mkdir -p -- "$(dirname -- "$zip_path")" || exit 1
# A fresh archive every time, never an update of an older one.
rm -f -- "$zip_path"
cd -- "$data_dir" || exit 1
# Absolute by now, so it can never be taken for an option.
zip -r -q -y "$zip_path" log
