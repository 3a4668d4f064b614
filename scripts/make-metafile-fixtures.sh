#!/usr/bin/env bash
# Regenerates the metafile fixtures and LibreOffice's reference pictures of them.
# Only this script needs Inkscape, LibreOffice and libEMF; the tests use the committed files.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
data="$here/tests/data/metafile"
src="$data/source"

need=()
command -v inkscape >/dev/null || need+=(inkscape)
command -v soffice >/dev/null || need+=(libreoffice-draw libreoffice-core)
/usr/bin/python3 -c 'import uno' 2>/dev/null || need+=(python3-uno)
[ -e /usr/include/libEMF/emf.h ] || need+=(libemf-dev)
command -v g++ >/dev/null || need+=(g++)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

tmp=$(mktemp -d)
office_pid=""
cleanup() {
  [ -n "$office_pid" ] && kill "$office_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Inkscape, with a throw-away profile that keeps text as text.
mkdir -p "$tmp/profile"
cat > "$tmp/profile/preferences.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<inkscape version="1" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">
  <group id="extensions" org.inkscape.output.emf.textToPath="false" org.inkscape.output.wmf.textToPath="false" />
</inkscape>
XML
for name in shapes text clip bitmap; do
  for ext in emf wmf; do
    INKSCAPE_PROFILE_DIR="$tmp/profile" inkscape --export-type="$ext" \
      --export-filename="$data/inkscape-$name.$ext" "$src/$name.svg" 2>/dev/null
  done
done

# libEMF: plain GDI calls.
g++ -O1 -o "$tmp/gdi" "$src/gdi.cpp" -lEMF
"$tmp/gdi" "$data/libemf-gdi.emf"

# LibreOffice's own export of the same drawings.
office=(soffice --headless --invisible "-env:UserInstallation=file://$tmp/office")
for name in shapes text; do
  for ext in emf wmf; do
    HOME="$tmp" "${office[@]}" --convert-to "$ext" --outdir "$tmp/lo" "$src/$name.svg" >/dev/null 2>&1
    cp "$tmp/lo/$name.$ext" "$data/libreoffice-$name.$ext"
  done
done

# A placeable WMF with its 22-byte header cut off.
tail -c +23 "$data/inkscape-shapes.wmf" > "$data/headerless-shapes.wmf"

# LibreOffice's rendering of every fixture at its natural size, and that size.
HOME="$tmp" "${office[@]}" "--accept=pipe,name=nimbora_mf;urp;" >/dev/null 2>&1 &
office_pid=$!
mkdir -p "$data/reference"
args=()
for f in "$data"/*.emf "$data"/*.wmf; do
  base=$(basename "$f")
  args+=("$f" "$data/reference/$base.png")
done
/usr/bin/python3 "$src/lo_render.py" "${args[@]}" > "$data/reference/sizes.txt"
sed -i "s#$data/##" "$data/reference/sizes.txt"
# Small references: 8-bit palettes are enough for flat drawings.
for p in "$data"/reference/*.png; do
  convert "$p" -background white -alpha remove -alpha off "$p"
done
echo "fixtures written to $data"
