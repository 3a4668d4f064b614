#!/usr/bin/env bash
# Start-up: process start to the main window's first frame, Nimbora against a bare QMainWindow
# with one menu (same Qt, same X server started once for all runs), runs interleaved, one
# untimed start of each first. Sourced by scripts/bench.sh with RUNS, WORK and BUILD set.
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
