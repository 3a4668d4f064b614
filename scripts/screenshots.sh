#!/usr/bin/env bash
# Makes the two screenshots of the AppStream description, data/screenshots/explorador.png and
# miniaturas.png, from the program's own window (app/screenshots.cpp: the real window and
# services, driven to the explorer and then to the thumbnail grid, and grabbed), run under a
# private X server with a home, settings and cache of its own, on a folder of pictures made here
# from ImageMagick's built-in pictures and gradients.
# Usage: scripts/screenshots.sh   (BUILD names the build folder, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] ||
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target nimbora_screenshots -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fotos" "$work/config" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
pics="$work/fotos"
convert -size 800x600 gradient:'#87ceeb-#1e3a5f' -fill '#f4d03f' -draw 'circle 600,150 650,150' \
  -fill '#2e7d32' -draw 'polygon 0,600 250,330 450,500 600,380 800,600' "$pics/atardecer.jpg"
convert rose: -resize 640x "$pics/rosa.jpg"
convert logo: -resize 640x "$pics/logo.png"
convert wizard: "$pics/mago.bmp"
convert granite: -resize 400x400 "$pics/granito.png"
convert netscape: -resize 320x "$pics/colores.gif"
convert -size 600x800 gradient:'#ffecd2-#fcb69f' "$pics/degradado.jpg"
convert -size 800x500 radial-gradient:'#fffde7-#ff7043' "$pics/sol.jpg"

mkdir -p data/screenshots
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" \
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$BUILD/app/nimbora_screenshots" "$pics/atardecer.jpg" "$PWD/data/screenshots"
for f in data/screenshots/*.png; do
  echo "screenshots.sh: $f $(identify -format '%w x %h' "$f")"
done
