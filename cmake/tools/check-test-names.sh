#!/usr/bin/env bash
# Tests (or fuzz targets) linked into one program must not share a class of
# the same name with outside linkage: the linker keeps one copy of its inline
# members and vtable, and the other test silently runs code that is not its
# own. Fails when a class that two sources of the folder define has members
# defined in more than one of the program's objects.
#   check-test-names.sh SOURCE_DIR OBJECT_DIR [PREFIX]   PREFIX: tst_ (default) or fuzz_
set -euo pipefail
src="$1"
objs="$2"
prefix="${3:-tst_}"
mapfile -t sources < <(find "$src" -name "${prefix}*.cpp")
mapfile -t objects < <(find "$objs" -name "${prefix}*.cpp.o")
[ ${#sources[@]} -gt 1 ] && [ ${#objects[@]} -gt 1 ] || exit 0
twice=$(grep -hoE '^\s*(class|struct)\s+[A-Za-z_][A-Za-z0-9_]*\s*(final\s*)?[:{]' "${sources[@]}" |
  sed -E 's/^\s*(class|struct)\s+([A-Za-z0-9_]+).*/\2/' | sort | uniq -d)
[ -n "$twice" ] || exit 0
status=0
for c in $twice; do
  holders=()
  for o in "${objects[@]}"; do
    nm -C --defined-only --extern-only "$o" | grep -q " $c::" && holders+=("$(basename "$o" .cpp.o)")
  done
  if [ ${#holders[@]} -gt 1 ]; then
    echo "error: class $c has outside linkage in ${holders[*]}: put each in an anonymous namespace" >&2
    status=1
  fi
done
exit $status
