#!/usr/bin/env bash
# Compiler and linker launcher of scripts/ci-cost.sh: runs the step and
# appends its CPU seconds (user, system) and its output file to $ZEL_STEP_LOG.
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out="$a"
  prev="$a"
done
exec /usr/bin/time -a -o "$ZEL_STEP_LOG" -f "%U	%S	${out:-$1}" "$@"
