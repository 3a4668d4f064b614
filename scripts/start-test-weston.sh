#!/usr/bin/env bash
# Starts a private headless Weston for the tests: its own runtime folder (0700) and socket under
# the folder given, no configuration file, no rendering, one 1280 x 800 output. A weston module
# given as second argument (the tests' seat) is loaded; without one the compositor has no seat.
# Prints the variables the tests read, as shell assignments:
#   NIMBORA_TEST_WAYLAND_DISPLAY (the socket's full path)  NIMBORA_TEST_WAYLAND_SEAT  NIMBORA_TEST_WESTON_PID
# Prints nothing and returns 1 when weston is missing or does not come up; the Wayland tests
# then skip. Runs as root too (no seat, logind or GPU needed).
set -uo pipefail

root=${1:?usage: start-test-weston.sh FOLDER [SEAT_MODULE]}
module=${2:-}
command -v weston >/dev/null || exit 1
# weston takes a module path as given only when it is absolute.
[ -n "$module" ] && { [ -f "$module" ] && module=$(realpath "$module") || module=; }
mkdir -p "$root/runtime" || exit 1
chmod 700 "$root/runtime"
socket=nimbora-test
# No idle lock, and the output's own size: a window that covers it shows it.
XDG_RUNTIME_DIR="$root/runtime" weston --backend=headless-backend.so --no-config --socket="$socket" \
  --idle-time=0 --width=1280 --height=800 --modules="$module" --log="$root/weston.log" \
  </dev/null >"$root/weston.out" 2>&1 &
pid=$!
# Ready once the socket is there and the shell's own client is up.
for _ in $(seq 1 100); do
  [ -S "$root/runtime/$socket" ] && grep -q "launching '.*weston-desktop-shell'" "$root/weston.log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || exit 1
  sleep 0.05
done
if [ ! -S "$root/runtime/$socket" ]; then
  kill "$pid" 2>/dev/null
  exit 1
fi
echo "NIMBORA_TEST_WAYLAND_DISPLAY='$root/runtime/$socket'"
[ -n "$module" ] && echo "NIMBORA_TEST_WAYLAND_SEAT=1"
echo "NIMBORA_TEST_WESTON_PID='$pid'"
