#!/usr/bin/env bash
# Runs a test program under a window manager on the current X display, as a
# desktop user has one: new windows are activated and take the focus, and
# disabled windows refuse it. The window manager is ended with the command.
#   with-openbox.sh COMMAND [ARGS...]
#
# The tests under it take for granted that openbox holds the display: one
# that failed to start would leave them on a bare display, failing far from
# the cause. So the command runs only once this openbox has taken the display
# (and again whenever it exits), and whatever openbox said is shown when it
# did not start or ended before the command did.
set -u
if [ -z "${DISPLAY:-}" ]; then
  echo "with-openbox.sh: no DISPLAY" >&2
  exit 2
fi
for tool in openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "with-openbox.sh: $tool is not installed" >&2
    exit 2
  fi
done
config=$(mktemp -d)
log="$config/openbox.log"
: >"$log"
keeper=""
trap '[ -n "$keeper" ] && { kill "$keeper" 2>/dev/null; wait "$keeper" 2>/dev/null; }; rm -rf "$config"' EXIT

show_log() {
  echo "with-openbox.sh: $1; openbox said:" >&2
  sed 's/^/  /' "$log" >&2
}

# True once the display's window manager check names a live window that
# openbox announces itself on.
openbox_holds_display() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # *//p')
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}

# Keeps openbox running: started again when it exits (at most 5 times), so
# that a window manager gone in the middle does not leave the rest of the
# run on a bare display. --replace waits for one still leaving the display.
keep_openbox() {
  local openbox="" starts=0
  trap '[ -n "$openbox" ] && kill "$openbox" 2>/dev/null; wait 2>/dev/null; exit 0' TERM
  while [ "$starts" -lt 5 ]; do
    XDG_CONFIG_HOME="$config" openbox --replace --sm-disable >>"$log" 2>&1 &
    openbox=$!
    starts=$((starts + 1))
    wait "$openbox"
    echo "(openbox exited with status $?)" >>"$log"
    openbox=""
    sleep 0.5
  done
}
keep_openbox &
keeper=$!

held=""
for _ in $(seq 1 600); do
  if openbox_holds_display; then
    held=yes
    break
  fi
  kill -0 "$keeper" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$held" ]; then
  show_log "openbox did not take the display $DISPLAY"
  exit 2
fi

D390_WINDOW_MANAGER=openbox "$@"
status=$?
if grep -q '^(openbox exited' "$log"; then
  show_log "openbox ended during the run (it was started again)"
fi
exit "$status"
