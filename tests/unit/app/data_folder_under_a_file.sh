#!/bin/sh
# The program must refuse a data folder below a plain file: "Error: " and status 1.
# Arguments change nothing, not even those the toolkit knows.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/plain"
ORILO_DOZODUV_DATA_DIR="$dir/plain/data" "$program" --some-argument -platform nowhere -reverse 2>"$dir/err"
status=$?
if [ "$status" -ne 1 ]; then
    echo "exit status $status, expected 1"; cat "$dir/err"; exit 1
fi
if ! grep -q '^Error: ' "$dir/err"; then
    echo "no line starting with 'Error: '"; cat "$dir/err"; exit 1
fi
