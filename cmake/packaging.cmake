# Installing and packaging the program.
#
# The program lives in a folder of its own, beside the help, icons and pictures that it finds
# next to its executable (resources/ installs those into the same folder):
#   <libdir>/kvalvy/kvalvy, <libdir>/kvalvy/Hjälp/, <libdir>/kvalvy/Grafik/...
# A link <bindir>/kvalvy starts it from the command line and from the desktop entry; the program
# reads its folder through the link, so it finds its files in the folder the link points to.

set(KVALVY_PROGRAM_FOLDER ${CMAKE_INSTALL_LIBDIR}/kvalvy)
install(TARGETS kvalvy RUNTIME DESTINATION ${KVALVY_PROGRAM_FOLDER})

# The link is relative, so that it holds wherever the prefix is put, a package's staging folder
# included.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  message(FATAL_ERROR "The program's link needs CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_LIBDIR below the prefix")
endif()
file(RELATIVE_PATH KVALVY_LINK_TARGET /${CMAKE_INSTALL_BINDIR} /${KVALVY_PROGRAM_FOLDER}/kvalvy)
install(CODE "
  set(kvalvy_bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${kvalvy_bin_dir}\")
  file(REMOVE \"\${kvalvy_bin_dir}/kvalvy\")
  message(STATUS \"Installing: \${kvalvy_bin_dir}/kvalvy -> ${KVALVY_LINK_TARGET}\")
  file(CREATE_LINK \"${KVALVY_LINK_TARGET}\" \"\${kvalvy_bin_dir}/kvalvy\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${kvalvy_bin_dir}/kvalvy\")
")

# A Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kvalvy)
set(CPACK_PACKAGE_VENDOR Kvalnet)
set(CPACK_PACKAGE_CONTACT "Kvalvy maintainers <kvalvy@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Spectator display for Kvalnet shooting competition results")
set(CPACK_PACKAGE_DESCRIPTION
    "Kvalvy connects to a Kvalnet results server and shows the squad list of the squad that is shooting on a spectator screen or projector.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The libraries the executables link, as dpkg-shlibdeps (dpkg-dev) finds them; without it, the
# Qt packages by name. The window system plugin and the GIF and icon readers come with
# libqt6gui6.
find_program(KVALVY_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KVALVY_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
endif()
include(CPack)
