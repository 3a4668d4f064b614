#!/usr/bin/env bash
# Builds the Debian package nimbora_<version>_amd64.deb (the version is project(VERSION) in
# CMakeLists.txt) in a release build of its own, hardened with Debian's build flags, and checks
# it with lintian. Two builds of one commit give the same bytes: the files carry the last
# commit's date (SOURCE_DATE_EPOCH), the paths in the binaries are relative to the source.
# Usage: scripts/package.sh [OUT_DIR]   (default: dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD=${NIMBORA_PACKAGE_BUILD:-build-package}
OUT=$(realpath -m "${1:-dist}")
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
source scripts/buildflags.sh
# Installed under /usr with the plugins in /usr/lib/<multiarch>/nimbora: the program finds them
# from its own folder, as it does in the build tree. Warnings stop it, as in the tests' build.
# The compiler cache is cmake/BuildSpeed.cmake's (its settings let clones share entries); a
# launcher left in the cache of an older build folder would stand in its way, so it goes.
cmake -S . -B "$BUILD" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNIMBORA_BUILD_TESTS=OFF -DNIMBORA_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib \
  -UCMAKE_CXX_COMPILER_LAUNCHER -UCMAKE_C_COMPILER_LAUNCHER "${BUILDFLAGS[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
mkdir -p "$OUT"
(cd "$BUILD" && cpack -G DEB -B "$OUT" >/dev/null)
rm -rf "$OUT/_CPack_Packages"
deb=$(ls -t "$OUT"/nimbora_*_amd64.deb | head -1)
echo "package.sh: $deb"
dpkg-deb -f "$deb" Version Installed-Size Depends Recommends
# Errors and warnings fail the build; the pedantic notes are shown too.
lintian --pedantic --fail-on error,warning "$deb"
