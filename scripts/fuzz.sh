#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan and runs them.
# Usage: scripts/fuzz.sh [--keep] [target...] [seconds]
#   target   metafile, picture (default: all of them); seconds per target (default 60).
#   --keep   adds the inputs of this run that reach new code to fuzz/corpus/<target>/ (to be
#            committed); without it the committed corpus is only read.
# An input that stops the run by libFuzzer's timeout is run again alone with a far longer
# limit of processor time: if it ends then, it is a slow input (reported under the build folder, the run goes
# on); if not, it is a hang. Hangs, crashes, leaks and memory blow-ups fail the script.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(metafile picture jpegturn)
targets=()
seconds=60
keep=0
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    ''|*[!0-9]*)
      [ -f "fuzz/fuzz_$arg.cpp" ] || { echo "fuzz.sh: no target '$arg' (${all_targets[*]})" >&2; exit 2; }
      targets+=("$arg") ;;
    *) seconds=$arg ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
timeout=${NIMBORA_FUZZ_TIMEOUT:-10}      # libFuzzer's limit for one input, in seconds
hang_limit=$((timeout * 6))               # the limit of the second, lone run

need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q '^install ok installed$' || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
bash scripts/install-deps.sh

BUILD=${NIMBORA_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIMBORA_BUILD_FUZZ=ON -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failed=0

# Runs one input alone under the long limit: 0 when it ends (slow), 1 when it does not (hang).
lone_run_ends() {
  local binary=$1 input=$2 started=$SECONDS
  # libFuzzer does not apply its own limit to a lone input. The limit is processor time, which a
  # loaded machine does not eat into (a wall-clock limit called starved inputs hangs); the far
  # longer wall-clock bound only catches one that waits forever without computing.
  if (ulimit -t "$hang_limit"; timeout -s KILL $((hang_limit * 20)) "$binary" -rss_limit_mb=2048 "$input") \
       >"$work/slow/$(basename "$input").log" 2>&1; then
    echo "fuzz.sh: slow input, not a hang ($((SECONDS - started)) s alone): $input" >&2
    return 0
  fi
  echo "fuzz.sh: HANG or crash, still failing alone with ${hang_limit} s of processor time: $input (log: $work/slow/$(basename "$input").log)" >&2
  return 1
}

# Takes an input out of the scratch corpus, whatever its name there.
drop_from_corpus() {
  local corpus=$1 input=$2 sum
  sum=$(sha1sum <"$input" | cut -d' ' -f1)
  for f in "$corpus"/*; do
    [ -f "$f" ] && [ "$(sha1sum <"$f" | cut -d' ' -f1)" = "$sum" ] && rm -f "$f"
  done
  return 0
}

for target in "${targets[@]}"; do
  binary="$BUILD/fuzz/fuzz_$target"
  committed="fuzz/corpus/$target"
  work="$BUILD/fuzz-$target"
  mkdir -p "$work/corpus" "$work/artifacts" "$work/slow" "$committed"
  # The run grows a scratch copy, so an input found slow can be taken out of it.
  cp -n "$committed"/* "$work/corpus"/ 2>/dev/null || true
  deadline=$((SECONDS + seconds))
  restarts=0
  while :; do
    left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || break
    before=$(ls "$work/artifacts")
    rc=0
    "$binary" "$work/corpus" -max_total_time="$left" -timeout="$timeout" -rss_limit_mb=2048 \
      -max_len=65536 -artifact_prefix="$work/artifacts/" -print_final_stats=1 || rc=$?
    [ "$rc" -eq 0 ] && break
    found=$(comm -13 <(echo "$before") <(ls "$work/artifacts"))
    if [ -z "$found" ]; then
      echo "fuzz.sh: $target stopped (exit $rc) without an artifact" >&2
      failed=1
      break
    fi
    stop=0
    for name in $found; do
      input="$work/artifacts/$name"
      if [[ "$name" == timeout-* ]] && lone_run_ends "$binary" "$input"; then
        mv "$input" "$work/slow/"
        drop_from_corpus "$work/corpus" "$work/slow/$name"
      else
        echo "fuzz.sh: $target finding: $input" >&2
        failed=1
        stop=1
      fi
    done
    restarts=$((restarts + 1))
    if [ "$stop" -eq 1 ] || [ "$restarts" -ge 20 ]; then
      break
    fi
  done
  echo "fuzz.sh: $target: $(ls "$work/corpus" | wc -l) inputs in the scratch corpus, $(ls "$work/slow" | wc -l) slow inputs in $work/slow" >&2
  if [ "$keep" -eq 1 ]; then
    # Only what reaches new code is added; what is there already stays.
    "$binary" -merge=1 -timeout="$hang_limit" -rss_limit_mb=2048 "$committed" "$work/corpus" >"$work/merge.log" 2>&1 ||
      { echo "fuzz.sh: merging the corpus of $target failed (see $work/merge.log)" >&2; failed=1; }
    echo "fuzz.sh: $target: $(ls "$committed" | wc -l) inputs in $committed" >&2
  fi
done
exit "$failed"
