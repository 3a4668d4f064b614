# Debian's build flags with every hardening feature on (stack protector, _FORTIFY_SOURCE,
# read-only relocations bound at start, PIE, stack clash and control-flow protection), as cmake
# options in BUILDFLAGS. Sourced by package.sh and run.sh, so the package and the release build
# are compiled alike. Without dpkg-buildflags (not a Debian system) BUILDFLAGS is empty.
BUILDFLAGS=()
if command -v dpkg-buildflags >/dev/null; then
  buildflag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  BUILDFLAGS=(
    "-DCMAKE_C_FLAGS=$(buildflag CPPFLAGS) $(buildflag CFLAGS)"
    "-DCMAKE_CXX_FLAGS=$(buildflag CPPFLAGS) $(buildflag CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(buildflag LDFLAGS)"
    "-DCMAKE_SHARED_LINKER_FLAGS=$(buildflag LDFLAGS)"
    "-DCMAKE_MODULE_LINKER_FLAGS=$(buildflag LDFLAGS)"
  )
  unset -f buildflag
fi
