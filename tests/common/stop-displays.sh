#!/usr/bin/env bash
# Ends the X servers that on-display.sh started for ctest's display slots:
#   stop-displays.sh POOL-FOLDER
set -u
pool=${1:?pool folder}
[ -d "$pool" ] || exit 0
for record in "$pool"/slot-*; do
  case "$record" in *.log) continue ;; esac
  [ -f "$record" ] || continue
  read -r _ pid <"$record"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  rm -f "$record"
done
exit 0
