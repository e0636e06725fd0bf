#!/bin/sh
# Passes when scripts/check-format fails on the one file given and says why in the words of
# that file's own checker, so each checker is proven to work by itself.
#   caught.sh CHECK_FORMAT FILE PATTERN
out=$("$1" "$2" 2>&1) && { echo "not caught: $2"; exit 1; }
printf '%s\n' "$out"
printf '%s\n' "$out" | grep -q "$3" || { echo "caught, but not by its checker: $2"; exit 1; }
