#!/usr/bin/env bash
# Start-up: process start to the main window's first frame, Nimbora against a bare QMainWindow
# with one menu (same Qt, same display server started once for all runs), runs interleaved, one
# untimed start of each first: under Xvfb, then as a native Wayland client of a private headless
# Weston. Sourced by scripts/bench.sh with RUNS, WORK and BUILD set.
mkdir -p "$WORK/startup/config" "$WORK/startup/cache" "$WORK/startup/data" "$WORK/startup/runtime"
chmod 700 "$WORK/startup/runtime"
# Nimbora's own folders for the run, never the user's.
XDG_CONFIG_HOME="$WORK/startup/config" XDG_CACHE_HOME="$WORK/startup/cache" XDG_DATA_HOME="$WORK/startup/data" \
XDG_RUNTIME_DIR="$WORK/startup/runtime" \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash bench/startup/time-starts.sh "$RUNS" "$WORK/startup" \
    bare="$BUILD/bench/startup/bare_window" nimbora="$BUILD/app/nimbora"

BW=$(median <"$WORK/startup/bare.wall"); NW=$(median <"$WORK/startup/nimbora.wall")
BC=$(median <"$WORK/startup/bare.cpu"); NC=$(median <"$WORK/startup/nimbora.cpu")
echo "$RUNS runs each, interleaved, under xvfb-run; load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %10s %10s\n' "start to first frame (median ms)" "wall" "cpu"
printf '%-44s %10s %10s\n' "bare QMainWindow with one menu" "$BW" "$BC"
printf '%-44s %10s %10s\n' "Nimbora" "$NW" "$NC"
echo "ratio Nimbora / bare window: wall $(ratio "$NW" "$BW"), cpu $(ratio "$NC" "$BC")   (goal <= 1.5)"

# The same under Wayland: a private headless Weston (scripts/start-test-weston.sh), no X at all.
if weston_env=$(bash scripts/start-test-weston.sh "$WORK/startup/weston"); then
  eval "$weston_env"
  WAYLAND_DISPLAY="$NIMBORA_TEST_WAYLAND_DISPLAY" BENCH_QPA=wayland \
  XDG_CONFIG_HOME="$WORK/startup/config" XDG_CACHE_HOME="$WORK/startup/cache" XDG_DATA_HOME="$WORK/startup/data" \
  XDG_RUNTIME_DIR="$WORK/startup/runtime" \
    bash bench/startup/time-starts.sh "$RUNS" "$WORK/startup" \
      bare_wl="$BUILD/bench/startup/bare_window" nimbora_wl="$BUILD/app/nimbora"
  kill "$NIMBORA_TEST_WESTON_PID" 2>/dev/null
  BW=$(median <"$WORK/startup/bare_wl.wall"); NW=$(median <"$WORK/startup/nimbora_wl.wall")
  BC=$(median <"$WORK/startup/bare_wl.cpu"); NC=$(median <"$WORK/startup/nimbora_wl.cpu")
  echo "$RUNS runs each, interleaved, under a headless Weston (QT_QPA_PLATFORM=wayland)"
  printf '%-44s %10s %10s\n' "start to first frame (median ms)" "wall" "cpu"
  printf '%-44s %10s %10s\n' "bare QMainWindow with one menu" "$BW" "$BC"
  printf '%-44s %10s %10s\n' "Nimbora" "$NW" "$NC"
  echo "ratio Nimbora / bare window: wall $(ratio "$NW" "$BW"), cpu $(ratio "$NC" "$BC")   (goal <= 1.2)"
else
  echo "no weston: the Wayland start-up is not measured"
fi
