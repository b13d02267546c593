# The Debian package: cmake --build build --target package (or cpack -G DEB in
# the build directory) makes sonavel_<version>_<arch>.deb.
#
# Its files form the component "deb", in Debian's places under /usr. A plain
# "cmake --install" leaves them out and keeps the one flat directory that a
# web server serves.

set(SONAVEL_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SONAVEL_PACKAGE_MAINTAINER
  "Sonavel maintainers <maintainers@users.noreply.c-seed-429a1f1e.example>"
  CACHE STRING "Maintainer field of the Debian package")

# Executables in /usr/lib/sonavel; sonavel-serve, its helper scripts and the
# static files in /usr/share/sonavel, where the command finds them beside itself.
install(TARGETS sonavel RUNTIME DESTINATION lib/sonavel COMPONENT deb EXCLUDE_FROM_ALL)
# The pacmd stand-in, when it is built, in the directory of its own that the
# serve command puts first on the panel's PATH.
if(TARGET sonavel_standin)
  install(TARGETS sonavel_standin RUNTIME DESTINATION lib/sonavel/standin COMPONENT deb EXCLUDE_FROM_ALL)
endif()
install(PROGRAMS scripts/sonavel-serve scripts/link-app-icons scripts/demo-sound-server
  DESTINATION share/sonavel COMPONENT deb EXCLUDE_FROM_ALL)
file(GLOB SONAVEL_SHELL_LIBRARIES CONFIGURE_DEPENDS scripts/lib/*.sh)
install(FILES ${SONAVEL_SHELL_LIBRARIES}
  DESTINATION share/sonavel/lib COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${SONAVEL_STATIC_FILES} static/sonavel.cfg.sample
  DESTINATION share/sonavel/static COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${SONAVEL_PACKAGING_DIR}/sonavel.service
  DESTINATION lib/systemd/user COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES README.md docs/deployment.md ${SONAVEL_PACKAGING_DIR}/copyright
  DESTINATION share/doc/sonavel COMPONENT deb EXCLUDE_FROM_ALL)
# The command on PATH, the changelog and the manual page, compressed as
# Debian wants them (-n: no name or time stamp, so the bytes depend on the
# text alone).
install(CODE "
  set(usr \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${usr}/bin\" \"\${usr}/share/man/man1\")
  file(CREATE_LINK ../share/sonavel/sonavel-serve \"\${usr}/bin/sonavel-serve\" SYMBOLIC)
  foreach(pair \"changelog;share/doc/sonavel/changelog.gz\" \"sonavel-serve.1;share/man/man1/sonavel-serve.1.gz\")
    list(GET pair 0 from)
    list(GET pair 1 to)
    execute_process(COMMAND gzip -9n -c \"${SONAVEL_PACKAGING_DIR}/\${from}\"
      OUTPUT_FILE \"\${usr}/\${to}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"gzip could not compress \${from}\")
    endif()
  endforeach()
" COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SONAVEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web control panel for the PulseAudio sound server")
set(CPACK_PACKAGE_DESCRIPTION [=[Sonavel is a small CGI program that shows the sound server's playing streams
and output devices as one web page. From a phone or another room, a click
mutes or unmutes a stream or a device, sets its volume on a bar of a hundred
steps, moves a stream to another device or chooses the default device.

sonavel-serve serves the panel with lighttpd for the user who runs it, and
the systemd user unit sonavel.service keeps it running in the user's session.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lighttpd, pulseaudio-utils")
# The demo server, and icons drawn as SVG.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio, librsvg2-bin")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package holds the component "deb" alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
include(CPack)
