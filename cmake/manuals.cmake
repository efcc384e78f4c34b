# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# The manual pages, written in scdoc in man/, built to roff and compressed as Debian installs them
# (gzip -9n, so that a build gives the same bytes each time). Included by packaging.cmake.

find_program(KVALVY_SCDOC scdoc)
find_program(KVALVY_GZIP gzip)
option(KVALVY_MANUALS "Build and install the manual pages (needs scdoc and gzip)" ON)

set(KVALVY_MANUAL_PAGES kvalvy kvalvy-feed)

if(KVALVY_MANUALS AND (NOT KVALVY_SCDOC OR NOT KVALVY_GZIP))
  message(WARNING "scdoc or gzip not found: no manual pages (apt-get install scdoc, or -DKVALVY_MANUALS=OFF)")
  set(KVALVY_MANUALS OFF)
endif()

if(KVALVY_MANUALS)
  set(kvalvy_manual_outputs)
  foreach(page IN LISTS KVALVY_MANUAL_PAGES)
    set(source ${PROJECT_SOURCE_DIR}/man/${page}.1.scd)
    set(roff ${CMAKE_BINARY_DIR}/man/${page}.1)
    set(output ${roff}.gz)
    # scdoc dates the page by SOURCE_DATE_EPOCH: the release's date, not the build's.
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KVALVY_RELEASE_EPOCH}
              sh -c "\"$1\" < \"$2\" > \"$3\"" sh ${KVALVY_SCDOC} ${source} ${roff}
      COMMAND ${KVALVY_GZIP} -9nf ${roff}
      DEPENDS ${source}
      COMMENT "Writing the manual page ${page}(1)"
      VERBATIM)
    list(APPEND kvalvy_manual_outputs ${output})
  endforeach()
  add_custom_target(kvalvy_manuals ALL DEPENDS ${kvalvy_manual_outputs})

  install(FILES ${CMAKE_BINARY_DIR}/man/kvalvy.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT kvalvy)
  install(FILES ${CMAKE_BINARY_DIR}/man/kvalvy-feed.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT kvalvy-feed)
endif()
