#!/usr/bin/env bash
# Runs a window test program on an X display that no other test uses at the
# same time, so that ctest can run window tests side by side:
#   on-display.sh [--screen WIDTHxHEIGHT] [--bus] [--openbox] COMMAND [ARGS...]
#
# Where ctest hands out displays (its resource "displays", see
# tests/CMakeLists.txt), the display of the slot it gave is used, started the
# first time a test gets that slot and kept for the tests after it: a test
# program started once per test case does not pay a server's start-up each
# time. Without a slot, or with --screen (a screen of a size of its own), the
# test gets a server of its own that ends with it.
#
# --bus runs the command on a session bus of its own (dbus-run-session), for
# what a screen reader reads over AT-SPI; --openbox under a window manager
# (with-openbox.sh). Each test gets a home and a temporary folder of its own:
# tests running side by side must not meet in settings, recent-file lists or
# hand-over files.
set -u
here=$(cd "$(dirname "$0")" && pwd)
screen=""
bus=""
openbox=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --bus) bus=yes; shift ;;
    --openbox) openbox=yes; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "on-display.sh: no command" >&2
  exit 2
fi

# Listing the test cases opens no window (ctest's discovery of test cases).
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then
    exec "$@"
  fi
done

if ! command -v Xvfb >/dev/null; then
  echo "on-display.sh: Xvfb is not installed" >&2
  exit 2
fi

# Starts Xvfb with a screen of $1, its output in $2, in a session of its own
# when $3 is "shared"; sets $number to the display it took and $server to its
# process id. -displayfd lets the server pick a free number itself: two
# servers started at once cannot take the same one.
number=""
server=""
start_server() {
  local size=$1 log=$2 numbers
  numbers=$(mktemp)
  if [ "$3" = shared ]; then
    # ctest ends a test by its process group; a shared server outlives it.
    setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" </dev/null >"$log" 2>&1 &
  else
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$numbers" </dev/null >"$log" 2>&1 &
  fi
  server=$!
  number=""
  for _ in $(seq 1 400); do
    number=$(head -n1 "$numbers" 2>/dev/null)
    [ -n "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.025
  done
  rm -f "$numbers"
  if [ -z "$number" ]; then
    echo "on-display.sh: Xvfb did not start; it said:" >&2
    sed 's/^/  /' "$log" >&2
    return 1
  fi
}

private=$(mktemp -d "${TMPDIR:-/tmp}/d390-test.XXXXXX")
own_server=""
cleanup() {
  if [ -n "$own_server" ]; then
    kill "$own_server" 2>/dev/null
    wait "$own_server" 2>/dev/null
  fi
  rm -rf "$private"
}
trap cleanup EXIT

slot=""
if [ -z "$screen" ] && [ -n "${D390_DISPLAY_POOL:-}" ] && [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" ]; then
  # "id:3,slots:1"
  slot=$(echo "$CTEST_RESOURCE_GROUP_0_DISPLAYS" | sed -n 's/^id:\([0-9]*\),.*/\1/p')
fi

if [ -n "$slot" ]; then
  # ctest gives a slot to one test at a time: nobody else reads or starts
  # this slot's server meanwhile.
  mkdir -p "$D390_DISPLAY_POOL"
  record="$D390_DISPLAY_POOL/slot-$slot"
  number=""
  if [ -f "$record" ]; then
    read -r number pid <"$record"
    if ! kill -0 "$pid" 2>/dev/null || [ ! -S "/tmp/.X11-unix/X$number" ]; then
      number=""
    fi
  fi
  if [ -z "$number" ]; then
    start_server 1280x1024 "$D390_DISPLAY_POOL/slot-$slot.log" shared || exit 2
    echo "$number $server" >"$record"
  fi
else
  start_server "${screen:-1280x1024}" "$private/xvfb.log" own || exit 2
  own_server=$server
fi

export DISPLAY=":$number"
if [ -n "$slot" ]; then
  # A screen reader's bus announces itself on the display's root window and
  # can outlive, for a moment, the test that started it; the server then has
  # not reset yet. A test that found it would talk to a bus that is going.
  xprop -root -remove AT_SPI_BUS 2>/dev/null
fi
mkdir -p "$private/home" "$private/tmp"
export HOME="$private/home"
export TMPDIR="$private/tmp"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME

command=("$@")
if [ -n "$openbox" ]; then
  command=("$here/with-openbox.sh" "${command[@]}")
fi
if [ -n "$bus" ]; then
  if ! command -v dbus-run-session >/dev/null; then
    echo "on-display.sh: dbus-run-session is not installed" >&2
    exit 2
  fi
  command=(dbus-run-session -- "${command[@]}")
fi
"${command[@]}"
