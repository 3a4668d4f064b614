#!/usr/bin/env bash
# A decode of a 14000 x 9334 JPEG (131 megapixels) cancelled 0.1 s into its rows while the next
# picture, of the same size, waits in a decode budget of one and a half such pictures: from the
# cancel to the cancelled decode's memory back in the budget, and to the next decode's start
# (its picture's memory reserved). Goal: 20 ms at most for each. The next picture's whole decode
# beside them is about what it waited for when the cancel did not reach the running decode.
# Sourced by scripts/bench.sh with RUNS, WORK, BUILD and IM set.
BIG="$WORK/big-14000.jpg"
[ -f "$BIG" ] || "$IM" -size 700x467 -seed 7 plasma:fractal -resize '14000x9334!' -quality 90 "$BIG"
NEXT="$WORK/big-14000-next.jpg"
[ -f "$NEXT" ] || cp "$BIG" "$NEXT"
echo "file: 14000x9334 JPEG, $(stat -c %s "$BIG") bytes; $RUNS runs; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r B S W < <("$BUILD/bench/bench_cancel" "$BIG" "$NEXT" "$RUNS")
printf '%-56s %10s\n' "measure (median ms)" "ms"
printf '%-56s %10s\n' "cancel -> cancelled decode's memory back in the budget" "$B"
printf '%-56s %10s\n' "cancel -> next picture's decode starts" "$S"
printf '%-56s %10s\n' "the next picture's decode (what it waited for before)" "$W"
echo "goals: <= 20 ms each"
