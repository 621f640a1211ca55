#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: first a plain build,
# then the same tests built with the address and undefined-behaviour
# sanitizers, then the drive session's threads under ThreadSanitizer.
#
# Tests run side by side, one per core; each window test on an X display of
# its own (tests/common/on-display.sh). Each build after the first goes on
# beside the tests of the one before. Every stage says when it starts and
# how long it took, and a table of the stages ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
run_start=$SECONDS
stages=()

# stage NAME COMMAND...: runs one stage and keeps its time.
stage() {
  local name=$1; shift
  local start=$SECONDS
  echo "==== $name (started at $((start - run_start)) s into the run)"
  "$@"
  local took=$((SECONDS - start))
  stages+=("$(printf '%-34s %4d min %02d s' "$name" $((took / 60)) $((took % 60)))")
  echo "==== $name: done in $((took / 60)) min $((took % 60)) s"
}

# ctest hands out one X display per job to the window tests.
display_slots() {
  local file=$PWD/$1/displays.json
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
    for ((slot = 0; slot < jobs; slot++)); do
      [ "$slot" -gt 0 ] && printf ', '
      printf '{"id": "%d", "slots": 1}' "$slot"
    done
    printf ']}]}\n'
  } >"$file"
  echo "$file"
}

run_ctest() {
  local folder=$1
  ctest --test-dir "$folder" --output-on-failure -j"$jobs" \
    --resource-spec-file "$(display_slots "$folder")"
}

# The sanitizer build and the ThreadSanitizer build compile with the same
# compiler cache settings as the plain one (scripts/build.sh).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

stage "install packages" bash scripts/install-deps.sh --checks
echo "$jobs cores; tests run $jobs at a time"

stage "plain build" bash scripts/build.sh build

# The next build goes on beside the tests of the last one, at a lower
# priority: the window tests mostly wait for windows and timers and leave
# most of the cores free.
# background NAME LOG COMMAND...: starts a build beside the tests.
background() {
  local name=$1 log=$2; shift 2
  echo "==== $name: started beside the tests, at a lower priority (its output: $log)"
  bg_name=$name bg_log=$log bg_start=$(date +%s)
  # The build notes when it ended: its own time, not the tests' around it.
  rm -f "$log.ended"
  { nice -n 10 "$@" && bg_status=0 || bg_status=$?; date +%s >"$log.ended"; exit "$bg_status"; } >"$log" 2>&1 &
  bg_pid=$!
}
# Waits for the build started by background, showing its progress.
await_background() {
  if kill -0 "$bg_pid" 2>/dev/null; then
    echo "==== waiting for the $bg_name; its progress:"
    tail -n 2 -f --pid="$bg_pid" "$bg_log" &
    local tailer=$!
  fi
  local status=0
  wait "$bg_pid" || status=$?
  [ -n "${tailer:-}" ] && { wait "$tailer" 2>/dev/null || true; }
  local took=$(($(cat "$bg_log.ended" 2>/dev/null || date +%s) - bg_start))
  if [ "$status" -ne 0 ]; then
    echo "==== $bg_name failed; the end of its output:"
    tail -n 60 "$bg_log"
    exit "$status"
  fi
  stages+=("$(printf '%-34s %4d min %02d s (beside the tests)' "$bg_name" $((took / 60)) $((took % 60)))")
  echo "==== $bg_name: done in $((took / 60)) min $((took % 60)) s"
}

# The benchmarks are run by hand on the plain build; the sanitizer build
# leaves them out. Its debug information is line tables only (-g1): all that
# a sanitizer's report needs, and quicker to compile and link.
background "sanitizer build" "$PWD/build-asan.log" \
  bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DD390_SANITIZE=ON -DD390_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
stage "plain tests" run_ctest build
await_background

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The worker threads (the auto-refresh reader, the transfers and the link
# watchdog's pass) once more under ThreadSanitizer. GTK reports races of its
# own under it, so only the window-free code and the test programs of those
# threads are built.
background "thread sanitizer build" "$PWD/build-tsan.log" \
  bash scripts/build.sh build-tsan --target d390_session_tests -DCMAKE_BUILD_TYPE=Debug -DD390_TSAN=ON
# Window test programs turn leak checking off themselves (GTK's font caches);
# it stays on for every window-free test.
stage "sanitizer tests" run_ctest build-asan
await_background
tsan_tests() { TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/d390_session_tests; }
stage "thread sanitizer tests" tsan_tests

echo "==== stages"
printf '%s\n' "${stages[@]}"
total=$((SECONDS - run_start))
echo "==== all tests passed in $((total / 60)) min $((total % 60)) s"
