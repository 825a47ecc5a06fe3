#!/usr/bin/env bash
# The release build links the layers statically: a resource file compiled
# into a static library is registered only by an explicit Q_INIT_RESOURCE,
# and one never registered leaves its windows without their style sheets and
# pictures there, while the shared test build registers it by itself. Fails
# naming each resource file of the sources that nothing registers.
#   check-resource-inits.sh SOURCE_DIR
set -euo pipefail
src="$1"
status=0
for qrc in "$src"/*.qrc; do
  name=$(basename "$qrc" .qrc)
  if ! grep -rqF --include='*.cpp' "Q_INIT_RESOURCE($name)" "$src"; then
    echo "$name.qrc is never registered (no Q_INIT_RESOURCE($name) in $src)"
    status=1
  fi
done
exit "$status"
