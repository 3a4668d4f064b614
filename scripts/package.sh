#!/usr/bin/env bash
# Builds the Debian package nimbora_<version>_amd64.deb (the version is project(VERSION) in
# CMakeLists.txt) in a release build of its own, and checks it with lintian.
# Usage: scripts/package.sh [OUT_DIR]   (default: dist/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD=${NIMBORA_PACKAGE_BUILD:-build-package}
OUT=$(realpath -m "${1:-dist}")
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Installed under /usr with the plugins in /usr/lib/nimbora: the program finds them from its
# own folder, as it does in the build tree.
# Built as the tests build it (warnings stop it), which also lets ccache reuse their objects.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBORA_BUILD_TESTS=OFF -DNIMBORA_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
mkdir -p "$OUT"
(cd "$BUILD" && cpack -G DEB -B "$OUT" >/dev/null)
rm -rf "$OUT/_CPack_Packages"
deb=$(ls -t "$OUT"/nimbora_*_amd64.deb | head -1)
echo "package.sh: $deb"
dpkg-deb -f "$deb" Version Installed-Size Depends Recommends
# Errors fail the build; warnings are shown.
lintian --fail-on error "$deb"
