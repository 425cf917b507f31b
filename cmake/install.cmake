# What `cmake --install` puts in place, and the .deb carries: the program, its textures and font, the desktop entry, the
# AppStream metainfo, the icons, the manual page and the copyright file. The catalogues install with their block.

# One reverse-DNS id names the desktop entry, the metainfo and the icon.
set(VORLANE_APP_ID org.vorlane.Vorlane)
# Who publishes a package says where it lives and who answers for it; a build that names nothing claims nothing.
# The homepage and the screenshot are left out when empty, as AppStream and Debian allow. Debian requires a
# maintainer: by default one that says the package was built here (.invalid is reserved for such addresses).
set(VORLANE_LOCAL_MAINTAINER "Local build <local-build@localhost.invalid>")
set(VORLANE_HOMEPAGE "" CACHE STRING "The project's web page (metainfo, package, copyright); empty: none")
set(VORLANE_SCREENSHOT_URL "" CACHE STRING "Web address of a PNG screenshot for the metainfo; empty: none")
set(VORLANE_MAINTAINER ${VORLANE_LOCAL_MAINTAINER} CACHE STRING "Name <address> of the packager")

set(VORLANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vorlane)

install(TARGETS vorlane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TEXTURE_FILES} DESTINATION ${VORLANE_TEXTURE_INSTALL_DIR})
# The overlay's font and its licence, found beside the textures.
install(FILES ${VORLANE_FONT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlane/fonts)

foreach(size ${VORLANE_ICON_SIZES})
  install(FILES ${VORLANE_ICON_DIR}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${VORLANE_APP_ID}.png)
endforeach()

# The optional elements, whole lines or nothing.
set(VORLANE_METAINFO_HOMEPAGE "")
if(VORLANE_HOMEPAGE)
  set(VORLANE_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${VORLANE_HOMEPAGE}</url>")
endif()
set(VORLANE_METAINFO_SCREENSHOTS "")
if(VORLANE_SCREENSHOT_URL)
  string(CONCAT VORLANE_METAINFO_SCREENSHOTS "\n  <screenshots>\n    <screenshot type=\"default\">\n"
    "      <caption>The temple, its red stairs and the shadows of the trees, with the house on the left</caption>\n"
    "      <image>${VORLANE_SCREENSHOT_URL}</image>\n    </screenshot>\n  </screenshots>")
endif()
configure_file(data/${VORLANE_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${VORLANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${VORLANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry names the installed program by its full path, known only once the prefix is chosen. Each
# destination gets its own intermediate file: installs to several prefixes may run at once.
install(CODE "
  set(VORLANE_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vorlane\")
  set(VORLANE_APP_ID \"${VORLANE_APP_ID}\")
  set(VORLANE_WM_CLASS \"${VORLANE_WM_CLASS}\")
  string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(entry \"${CMAKE_BINARY_DIR}/desktop-\${destination}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/${VORLANE_APP_ID}.desktop.in\" \"\${entry}\" @ONLY)
  file(INSTALL \"\${entry}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
    RENAME ${VORLANE_APP_ID}.desktop)
  file(REMOVE \"\${entry}\")
")

# The manual page and the changelog (signed by the package's maintainer), compressed as man-db and Debian expect
# (-n: no name or time inside, the same bytes every build).
find_program(GZIP gzip REQUIRED)
configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/changelog-signed @ONLY)
set(VORLANE_MAN_PAGE ${CMAKE_BINARY_DIR}/vorlane.6.gz)
set(VORLANE_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
foreach(pair "${VORLANE_MAN_PAGE}|${CMAKE_SOURCE_DIR}/data/vorlane.6"
    "${VORLANE_CHANGELOG}|${CMAKE_BINARY_DIR}/changelog-signed")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 compressed)
  list(GET pair 1 source)
  get_filename_component(name ${compressed} NAME_WLE)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${VORLANE_MAN_PAGE} ${VORLANE_CHANGELOG})
install(FILES ${VORLANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VORLANE_CHANGELOG} DESTINATION ${VORLANE_DOC_DIR})

# The copyright file in Debian's machine-readable form, the licence text taken from LICENSE: the paragraphs from
# "Permission" on, each line indented by one space and each blank line written " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ LICENSE VORLANE_LICENSE_PARAGRAPHS)
string(REGEX REPLACE "^.*\n(Permission)" "\\1" VORLANE_LICENSE_PARAGRAPHS "${VORLANE_LICENSE_PARAGRAPHS}")
string(STRIP "${VORLANE_LICENSE_PARAGRAPHS}" VORLANE_LICENSE_PARAGRAPHS)
string(REPLACE "\n\n" "\n.\n" VORLANE_LICENSE_PARAGRAPHS "${VORLANE_LICENSE_PARAGRAPHS}")
string(REPLACE "\n" "\n " VORLANE_LICENSE_PARAGRAPHS " ${VORLANE_LICENSE_PARAGRAPHS}")
# Where the source comes from and who answers for it, only when the publisher said so.
set(VORLANE_COPYRIGHT_UPSTREAM "")
if(NOT VORLANE_MAINTAINER STREQUAL VORLANE_LOCAL_MAINTAINER)
  string(APPEND VORLANE_COPYRIGHT_UPSTREAM "\nUpstream-Contact: ${VORLANE_MAINTAINER}")
endif()
if(VORLANE_HOMEPAGE)
  string(APPEND VORLANE_COPYRIGHT_UPSTREAM "\nSource: ${VORLANE_HOMEPAGE}")
endif()
configure_file(data/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${VORLANE_DOC_DIR})
