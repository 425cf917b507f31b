# `cpack -G DEB` in the build folder: vorlane_VERSION_ARCH.deb, the install rules above under /usr, its Depends
# computed from the libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VERSION ${VORLANE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlane authors")
set(CPACK_PACKAGE_CONTACT ${VORLANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time 3D walkthrough")
set(CPACK_PACKAGE_DESCRIPTION [[
Vorlane is a small real-time 3D walkthrough written over fixed-function
OpenGL 1.1. You walk, first person, over a square of grass under a textured
sky: trees, a marble temple with red stairs, a pebble path leading to an
arched mirror, a stone house with an open door and a window, and a well.
One light casts shadows on the ground, fog can roll in, walls stop you and
stairs let you climb, and the space bar plays a scripted tour through four
lighting and fog presets.]])
set(CPACK_PACKAGE_FILE_NAME vorlane)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VORLANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The overlay's font is Debian's own: the package links to it instead of carrying a second copy.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(VORLANE_PACKAGED_FONT ${CMAKE_INSTALL_DATADIR}/vorlane/fonts/${VORLANE_FONT_FILE})
# Relative, as Debian wants links inside /usr: from /usr/share/vorlane/fonts to fonts-dejavu-core's file.
file(RELATIVE_PATH VORLANE_SYSTEM_FONT /usr/${CMAKE_INSTALL_DATADIR}/vorlane/fonts ${VORLANE_FONT_SOURCE})
configure_file(cmake/package_font_link.cmake.in ${CMAKE_BINARY_DIR}/package_font_link.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/package_font_link.cmake)
set(CPACK_STRIP_FILES ON)
# The install rules run with the final prefix and the staging folder as DESTDIR, so what they write (the desktop
# entry's Exec line) names /usr, not the staging folder; staged installs also stay out of the install record.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian's modes for what a package creates, whatever the umask of the person building it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
