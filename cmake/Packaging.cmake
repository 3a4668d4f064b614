# The Debian package (scripts/package.sh): cpack -G DEB from a built tree. Everything lands
# under /usr; the plugins in /usr/lib/<multiarch>/nimbora, which the program finds from its own
# folder as it finds them in the build tree. The version is the project's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Nimbora <nimbora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture viewer with thumbnails, explorer and slideshow")
# The extended description only: CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nimbora is a desktop picture viewer with a Spanish user interface. It opens\nBMP, JPEG, GIF, WMF, EMF, ICO and CUR pictures (and PNG, TIFF, WebP,\nHEIC/HEIF, AVIF and JPEG XL by their content), zooms, prints them through a\npreview, browses folders as thumbnails or an explorer, plays slideshows,\nand turns and mirrors pictures.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries of the program and of its three plugins (codecs, web engine, media framework),
# read from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries do not name but the program opens: Qt's window-system, icon and picture
# plugins (the packages that hold them, from data/CMakeLists.txt), the Spanish button texts, the
# fonts the windows name, the media framework's decoders.
list(JOIN NIMBORA_PLUGIN_PACKAGES ", " plugin_packages)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${plugin_packages}, qt6-translations-l10n, fonts-comic-neue, fonts-liberation2, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-libav, gstreamer1.0-plugins-bad, gstreamer1.0-pulseaudio, cups")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gstreamer1.0-plugins-ugly")
include(CPack)
