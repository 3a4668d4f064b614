#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan and runs the metafile target.
# Usage: scripts/fuzz.sh [seconds]   (default 60). New inputs go to a scratch folder; the
# committed corpus in fuzz/corpus/metafile stays small. Crashes are written to the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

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
cmake --build "$BUILD" --target fuzz_metafile -j "$(nproc)"

work="$BUILD/fuzz-metafile"
mkdir -p "$work/corpus" "$work/artifacts"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
"$BUILD/fuzz/fuzz_metafile" "$work/corpus" fuzz/corpus/metafile \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
