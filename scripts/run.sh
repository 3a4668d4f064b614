#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Nimbora with the given picture.
set -euo pipefail
caller="$PWD"
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh

BUILD=${NIMBORA_BUILD:-build}
# Hardened as the package is.
source scripts/buildflags.sh
cmake -S . -B "$BUILD" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_TESTS=OFF "${BUILDFLAGS[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target nimbora

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "run.sh: no display found. Start Nimbora under a virtual display instead:" >&2
  echo "  xvfb-run -a scripts/run.sh ${*:-}" >&2
  exit 2
fi
# A relative picture path names a file in the caller's folder, not in the build tree.
cd "$caller"
exec "$here/$BUILD/app/nimbora" "$@"
