# Installing like any desktop program: the programs, their help pages, man
# pages, a menu entry with its icon and the package directory of dkinstall;
# `cpack -G DEB` in the build directory makes the Debian package.
include(GNUInstallDirs)

foreach(program dkward dkmake dkpasswd dkinstall dkical dkvcard)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES data/HELP.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/deskward)

# The package directory that dkinstall copies from, kept with the programs'
# other architecture-dependent files.
set(DK_PACKAGE_INSTALL_DIR lib/deskward/package)
if(TARGET dk_package)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/package/ DESTINATION ${DK_PACKAGE_INSTALL_DIR} USE_SOURCE_PERMISSIONS)
endif()

# Man pages, compressed as Debian keeps them.
set(DK_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(DK_MAN_PAGES)
file(GLOB _pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/*.1)
foreach(page IN LISTS _pages)
  get_filename_component(_name ${page} NAME)
  configure_file(${page} ${DK_MAN_DIR}/${_name} COPYONLY)
  add_custom_command(
    OUTPUT ${DK_MAN_DIR}/${_name}.gz
    COMMAND gzip -9nf -k ${DK_MAN_DIR}/${_name}
    DEPENDS ${DK_MAN_DIR}/${_name}
    COMMENT "Compressing man page ${_name}")
  list(APPEND DK_MAN_PAGES ${DK_MAN_DIR}/${_name}.gz)
endforeach()

# The icon, drawn by a script of our own at the sizes the desktops look for.
set(DK_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(DK_ICON_SIZES 16 32 48 64 128 256)
set(DK_ICONS ${DK_ICON_DIR}/deskward.svg)
foreach(size IN LISTS DK_ICON_SIZES)
  list(APPEND DK_ICONS ${DK_ICON_DIR}/deskward-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${DK_ICONS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/mkicon.py ${DK_ICON_DIR} ${DK_ICON_SIZES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/mkicon.py
  COMMENT "Drawing the icon")
add_custom_target(dk_desktop_files ALL DEPENDS ${DK_ICONS} ${DK_MAN_PAGES})

install(FILES ${DK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/deskward.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DK_ICON_DIR}/deskward.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS DK_ICON_SIZES)
  install(FILES ${DK_ICON_DIR}/deskward-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME deskward.png)
endforeach()

# The alarms' systemd user units, off until the user enables the timer. The
# service names the installed dkward where it is installed, the Debian
# package's prefix included.
install(FILES packaging/systemd/deskward-alarms.timer DESTINATION lib/systemd/user)
install(CODE "
  set(DK_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/systemd/deskward-alarms.service.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/deskward-alarms.service\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/deskward-alarms.service\")")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME deskward)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Deskward Plus for Linux")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal organizer with calendar, planner, notes and phone book")
set(CPACK_PACKAGE_DESCRIPTION
  "Deskward Plus is a personal organizer for one user: an appointment calendar
with a note per day, a daily planner, a notes pad, dated reminders, a phone
book with search, printing and modem dialling, a calculator and help pages,
in a window of 640x350 in 16 colours. Its data files are fixed-size record
files in a directory of the user's, so existing data files work as they are.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Deskward Plus for Linux <maintainers@deskward.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing goes through lp; a moved date reaches child programs through libfaketime.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "faketime")
include(CPack)
