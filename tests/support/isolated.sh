#!/usr/bin/env bash
# Runs one test program with XDG folders of its own: private (0700), fresh, and removed when
# it ends, so nothing of one run is seen by the next or left in the build tree.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/nimbora-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
trap 'exit 143' TERM INT
mkdir -m 700 "$root/config" "$root/runtime" "$root/data" "$root/cache" || exit 1
export XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/runtime" \
       XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
"$@"
