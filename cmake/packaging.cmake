# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Installing and packaging: two Debian packages from one build, made with CPack components.
#
#   kvalvy       the display: <bindir>/kvalvy, its help and pictures in <datadir>/kvalvy (the
#                program finds them there, see platform/data_folder.h), the desktop entry, the
#                AppStream metadata, the icons and the manual page
#   kvalvy-feed  the stand-in results server: <bindir>/kvalvy-feed and its manual page
#
# Each package has its copyright file and changelog in <datadir>/doc/<package>. An install rule
# elsewhere in the tree that names no component goes into kvalvy (CMakeLists.txt sets the
# default). See docs/packaging.md.

include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

set(KVALVY_MAINTAINER "Kvalvy maintainers <kvalvy@example.org>"
    CACHE STRING "Maintainer of the packages, \"Name <address>\" (the default is a placeholder)")
set(KVALVY_HOMEPAGE_PLACEHOLDER "https://kvalvy.example.org")
set(KVALVY_HOMEPAGE "${KVALVY_HOMEPAGE_PLACEHOLDER}"
    CACHE STRING "The project's home page; its docs/ folder holds the screenshots (the default is a placeholder)")
set(KVALVY_SCREENSHOTS_URL "${KVALVY_HOMEPAGE}/docs"
    CACHE STRING "Where the AppStream screenshots are published (the default: the home page's docs/)")
# A placeholder address cannot be checked over the network: the AppStream checks then stay
# offline (--no-net); with the addresses given, they fetch them as the desktop's tools will.
if(KVALVY_HOMEPAGE STREQUAL KVALVY_HOMEPAGE_PLACEHOLDER OR KVALVY_SCREENSHOTS_URL MATCHES "example\\.org")
  set(KVALVY_APPSTREAM_OFFLINE ON)
else()
  set(KVALVY_APPSTREAM_OFFLINE OFF)
endif()
set(KVALVY_COPYRIGHT "2026 The Kvalvy developers" CACHE STRING "Years and holder of the copyright")

# The packages' version, the AppStream release and the changelog come from CHANGELOG.md's
# newest entry, which must be this version.
kvalvy_newest_release(${PROJECT_SOURCE_DIR}/CHANGELOG.md KVALVY_RELEASE_VERSION KVALVY_RELEASE_DATE)
if(NOT KVALVY_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${KVALVY_RELEASE_VERSION}, the project is ${PROJECT_VERSION}")
endif()
kvalvy_date_epoch(${KVALVY_RELEASE_DATE} KVALVY_RELEASE_EPOCH)

set(KVALVY_DATA_FOLDER ${CMAKE_INSTALL_DATADIR}/kvalvy)
set(KVALVY_APP_ID se.kvalnet.Kvalvy)

# The executables. Stripping (cmake --install --strip, and cpack) also drops the sections that
# only record the compiler, as Debian's own packages do.
foreach(program IN ITEMS kvalvy kvalvy-feed)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${program})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
    endif()" COMPONENT ${program})
endforeach()

# The display's data, desktop entry, metadata and icons.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Hjälp ${PROJECT_SOURCE_DIR}/resources/Grafik
        DESTINATION ${KVALVY_DATA_FOLDER} COMPONENT kvalvy)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${KVALVY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT kvalvy)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT kvalvy)
configure_file(${PROJECT_SOURCE_DIR}/resources/${KVALVY_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/resources/${KVALVY_APP_ID}.metainfo.xml @ONLY)
# Read by scripts/package-test.sh: whether the AppStream check may go to the network.
file(WRITE ${CMAKE_BINARY_DIR}/resources/appstream-offline "${KVALVY_APPSTREAM_OFFLINE}\n")
install(FILES ${CMAKE_BINARY_DIR}/resources/${KVALVY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT kvalvy)

include(${CMAKE_CURRENT_LIST_DIR}/manuals.cmake)

# Every package's copyright file and changelog, made from LICENSE and CHANGELOG.md.
set(kvalvy_doc_outputs)
foreach(package IN ITEMS kvalvy kvalvy-feed)
  set(folder ${CMAKE_BINARY_DIR}/doc/${package})
  add_custom_command(
    OUTPUT ${folder}/copyright ${folder}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -DWHAT=copyright -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTPUT=${folder}/copyright -DNAME=${PROJECT_NAME} -DCONTACT=${KVALVY_MAINTAINER}
            -DHOMEPAGE=${KVALVY_HOMEPAGE} -DHOLDER=${KVALVY_COPYRIGHT}
            -P ${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake
    COMMAND ${CMAKE_COMMAND} -DWHAT=changelog -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${folder}/changelog.gz -DNAME=kvalvy -DVERSION=${PROJECT_VERSION}
            -DCONTACT=${KVALVY_MAINTAINER} -DGZIP=${KVALVY_GZIP}
            -P ${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
            ${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake ${CMAKE_CURRENT_LIST_DIR}/release.cmake
    COMMENT "Writing the copyright file and changelog of ${package}"
    VERBATIM)
  list(APPEND kvalvy_doc_outputs ${folder}/copyright ${folder}/changelog.gz)
  install(FILES ${folder}/copyright ${folder}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package})
endforeach()
add_custom_target(kvalvy_package_docs ALL DEPENDS ${kvalvy_doc_outputs})

# The Debian packages: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kvalvy)
set(CPACK_PACKAGE_VENDOR Kvalnet)
set(CPACK_PACKAGE_CONTACT "${KVALVY_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KVALVY_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL kvalvy kvalvy-feed)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE kvalvy)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each component's description begins with its own summary line. CPack would put the project's
# summary before it unless the summary is CPack's own default, so it is set to that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_KVALVY_PACKAGE_NAME kvalvy)
set(CPACK_DEBIAN_KVALVY_DESCRIPTION "spectator display for shooting-competition results
Kvalvy runs on the computer that drives the spectator screen or projector of
a shooting hall. It connects by TCP to a Kvalnet results server and shows the
squad list of the squad that is shooting: one row per lane with the shooter's
name, club and class, the series and the totals, top results in red.
.
Sport, Nat and mixed competitions each get their own columns, a long list
turns its pages on a timer, and a lost connection is retried on its own while
the list stays on screen. The server, the page interval and the font size are
set in a settings window in Swedish. On request the list is also served,
read-only, to the spectators' phones on the hall's network.")
set(CPACK_DEBIAN_KVALVY-FEED_PACKAGE_NAME kvalvy-feed)
set(CPACK_DEBIAN_KVALVY-FEED_PACKAGE_SECTION net)
set(CPACK_DEBIAN_KVALVY-FEED_DESCRIPTION "stand-in results server for demonstrating and testing Kvalvy
kvalvy-feed plays the results server's side of the link to the Kvalvy
spectator display: it listens on TCP and pushes squad-list blocks to every
display that connects. It plays built-in scenarios of Sport, Nat and mixed
competitions or a scenario file of blocks and pauses, and can spoil what it
sends on purpose (blocks in pieces, another character encoding, dropped
connections, malformed headers).
.
Use it to show Kvalvy without a results server, to test a display and to
rehearse a competition.")

# The libraries the executables link, as dpkg-shlibdeps (dpkg-dev) finds them; without it, the
# Qt packages by name. The window system plugin and the GIF and icon readers come with
# libqt6gui6. libqrencode and libXext are loaded when first used, so no link names them: said here.
find_program(KVALVY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KVALVY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_KVALVY_PACKAGE_DEPENDS "libqrencode4, libxext6")
else()
  set(CPACK_DEBIAN_KVALVY_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libqrencode4, libxext6")
  set(CPACK_DEBIAN_KVALVY-FEED_PACKAGE_DEPENDS "libqt6network6 (>= 6.4), libqt6core6 (>= 6.4)")
endif()
# The list is laid out for a narrow sans face; Liberation Sans has its widths, so club names and
# decimals fit their columns as designed (with a wider face they end in an ellipsis).
set(CPACK_DEBIAN_KVALVY_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-translations-l10n, libqt6svg6")
include(CPack)
