#!/usr/bin/env bash
# The one place that lists the system packages Nimbora needs to build, run and test.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  # the compiler cache (used when present) and the formatter the test command checks with
  ccache clang-format
  # toolkit
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-image-formats-plugins qt6-svg-dev libqt6svg6
  qt6-translations-l10n qt6-l10n-tools
  qt6-webengine-dev qt6-webengine-dev-tools
  qt6-multimedia-dev qml6-module-qtmultimedia
  libgl-dev libxkbcommon-dev
  # the clipboard handed to the desktop's clipboard manager at exit (X11)
  libxcb1-dev
  # metafiles
  libuemf-dev
  # JPEG decoding (libjpeg-turbo); its cjpeg and djpeg for fixtures and the decode benchmark
  libjpeg62-turbo-dev libjpeg-turbo-progs
  # lossless turns and mirrors of JPEG files (tjTransform)
  libturbojpeg0-dev
  # PNG decoding (also writes the PNG test fixtures)
  libpng-dev
  # colour management: Little CMS, its transicc for the colour benchmark, the free ICC profiles
  # of the tests and ghostscript's CMYK press profile for CMYK pictures without one
  liblcms2-dev liblcms2-utils icc-profiles-free libgs-common
  # HEIC/HEIF, AVIF and JPEG XL decoding; their encoders make the test fixtures
  libheif-dev libavif-dev libjxl-dev libheif-examples libavif-bin libjxl-tools
  # camera RAW through LibRaw (its dcraw_emu is the RAW benchmark's reference); shooting details
  libraw-dev libraw-bin libexiv2-dev
  # printing
  libcups2-dev cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  # sound and video
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-alsa gstreamer1.0-pulseaudio
  timgm6mb-soundfont
  # fonts named by the design
  fonts-comic-neue fonts-liberation2 fonts-dejavu-core fontconfig
  # screenshots and reference tools
  xvfb xauth x11-apps imagemagick libvips-tools xdotool
  # desktop integration checks
  desktop-file-utils appstream
  # native Wayland, and a private headless compositor for its tests
  qt6-wayland weston
  # a seat for the headless compositor of the tests (clipboard and keyboard focus need one)
  libweston-10-dev
  # the Debian package: dependencies from the binaries, and its check
  dpkg-dev file lintian
  # reference renderer of the metafile benchmark
  librsvg2-bin
  # the hostile-files benchmark: its file maker, and each run's processor time and peak memory
  python3 time
)

# One dpkg query for the whole list keeps the "all present" case well under a second.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" {print $1}' || true)
missing=()
for p in "${PACKAGES[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
