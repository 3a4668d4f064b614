#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

BUILD=${NIMBORA_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBORA_BUILD_TESTS=ON -DNIMBORA_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

tmp=$(mktemp -d)
mkdir -p "$tmp/config" "$tmp/runtime" "$tmp/data" "$tmp/cache"
chmod 700 "$tmp/runtime"
# A private cupsd with a cups-pdf queue for the printing tests (they skip without one); it is
# stopped on exit, and no test sees the machine's own printers.
# cups-pdf writes into the real ~/PDF: a job that lands after its test gave up is removed too,
# and so is the folder when it was not there before.
cups=$(mktemp -d /tmp/nimbora-cups.XXXXXX)
weston=$(mktemp -d /tmp/nimbora-weston.XXXXXX)
pdf_dir_was_there=1
cleanup() {
  [ -n "${NIMBORA_TEST_WESTON_PID:-}" ] && kill "$NIMBORA_TEST_WESTON_PID" 2>/dev/null
  [ -n "${NIMBORA_TEST_CUPSD_PID:-}" ] && kill "$NIMBORA_TEST_CUPSD_PID" 2>/dev/null && sleep 1
  if [ -n "${NIMBORA_TEST_PDF_DIR:-}" ] && [ -d "$NIMBORA_TEST_PDF_DIR" ]; then
    rm -f "$NIMBORA_TEST_PDF_DIR"/nimbora-test-*.pdf
    [ "$pdf_dir_was_there" = 1 ] || rmdir "$NIMBORA_TEST_PDF_DIR" 2>/dev/null
  fi
  rm -rf "$tmp" "$cups" "$weston"
}
trap cleanup EXIT
if cups_env=$(bash scripts/start-test-cups.sh "$cups"); then
  eval "$cups_env"
  export CUPS_SERVER NIMBORA_TEST_PRINTER NIMBORA_TEST_PDF_DIR
  [ -d "$NIMBORA_TEST_PDF_DIR" ] || pdf_dir_was_there=0
else
  echo "test.sh: no private cupsd, the real printing tests will skip" >&2
fi
# A private headless Weston for the Wayland tests (they skip without one), with the tests' seat
# module, stopped on exit. Only those tests connect to it; the others stay offscreen.
if weston_env=$(bash scripts/start-test-weston.sh "$weston" "$BUILD/tests/wayland/nimbora-test-seat.so"); then
  eval "$weston_env"
  export NIMBORA_TEST_WAYLAND_DISPLAY
  [ -n "${NIMBORA_TEST_WAYLAND_SEAT:-}" ] && export NIMBORA_TEST_WAYLAND_SEAT
else
  echo "test.sh: no private Weston, the Wayland tests will skip" >&2
fi
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"

# A short fuzz run of our own parsers, on request (needs clang; scripts/fuzz.sh installs it).
if [ "${NIMBORA_FUZZ:-0}" = 1 ]; then
  cd "$OLDPWD"
  bash scripts/fuzz.sh 60
fi
