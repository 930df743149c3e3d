# The Debian package of the Linux build, made by CPack from the install rules
# below:
#   cmake --build --preset linux --target package
# gives build/linux/dialvane_<version>_<arch>.deb.
#
# The programs live together in /usr/lib/dialvane, because the gauge finds
# its sibling bootlace beside its own real path; /usr/bin holds only links
# to the two programs a person starts, so no generic name such as bootlace
# lands on the PATH.

# Core-only, checking and cross builds make no package.
if(DIALVANE_CORE_ONLY OR DIALVANE_SANITIZE OR CMAKE_CROSSCOMPILING OR NOT TARGET dialvane)
  return()
endif()

# The date of this version, for the changelog and the AppStream release;
# move it on with the project version.
set(DIALVANE_RELEASE_DATE "2026-12-16")
string(SUBSTRING ${DIALVANE_RELEASE_DATE} 0 4 DIALVANE_RELEASE_YEAR)
set(DIALVANE_CHANGELOG_DATE "Wed, 16 Dec 2026 00:00:00 +0000")
set(DIALVANE_MAINTAINER_EMAIL "maintainers@users.noreply.c-seed-cb2086ca.example")
set(DIALVANE_MAINTAINER "The Dialvane developers <${DIALVANE_MAINTAINER_EMAIL}>")
# The project version as it is: an upstream-built, native package.
set(DIALVANE_DEB_VERSION ${PROJECT_VERSION})

set(package_src ${PROJECT_SOURCE_DIR}/packaging/linux)
set(package_out ${CMAKE_BINARY_DIR}/package)
set(private_dir lib/dialvane)

install(TARGETS dialvane bootlace dialvane-top RUNTIME DESTINATION ${private_dir})
# Resolve every symbol at start, so that the relocations can be made read-only.
foreach(program dialvane bootlace dialvane-top)
  target_link_options(${program} PRIVATE -Wl,-z,now)
endforeach()

# Relative links, made here and installed as links.
file(MAKE_DIRECTORY ${package_out}/bin)
foreach(program dialvane dialvane-top)
  file(CREATE_LINK ../${private_dir}/${program} ${package_out}/bin/${program} SYMBOLIC)
  install(FILES ${package_out}/bin/${program} DESTINATION bin)
endforeach()

# Texts that carry the version or the maintainer.
configure_file(${package_src}/org.dialvane.Dialvane.metainfo.xml.in
               ${package_out}/org.dialvane.Dialvane.metainfo.xml @ONLY)
configure_file(${package_src}/copyright ${package_out}/copyright @ONLY)
configure_file(${package_src}/changelog.in ${package_out}/changelog @ONLY)
configure_file(${package_src}/dialvane.1 ${package_out}/dialvane.1 @ONLY)
configure_file(${package_src}/dialvane-top.1 ${package_out}/dialvane-top.1 @ONLY)

# Debian wants manual pages and the changelog compressed, without a time stamp.
set(compressed)
foreach(text dialvane.1 dialvane-top.1 changelog)
  add_custom_command(OUTPUT ${package_out}/${text}.gz
    COMMAND gzip -9n -c ${package_out}/${text} > ${package_out}/${text}.gz
    DEPENDS ${package_out}/${text}
    COMMENT "Compressing ${text}")
  list(APPEND compressed ${package_out}/${text}.gz)
endforeach()

# The icon at each size of the theme, drawn for that size.
set(icon_sizes 16 24 32 48 64 128 256)
set(icons)
foreach(size ${icon_sizes})
  list(APPEND icons ${package_out}/icons/${size}x${size}/apps/dialvane.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND dialvane-icons ${package_out}/icons
  DEPENDS dialvane-icons
  COMMENT "Drawing the program icon at each size")

# Everything the package holds, for building it without the tests:
#   cmake --build build/linux --target dialvane-package-contents
#   cpack --config build/linux/CPackConfig.cmake -B build/linux
add_custom_target(dialvane-package-contents ALL DEPENDS ${compressed} ${icons})
add_dependencies(dialvane-package-contents dialvane bootlace dialvane-top)

install(FILES ${package_src}/dialvane.desktop DESTINATION share/applications)
install(FILES ${package_out}/org.dialvane.Dialvane.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${package_out}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${package_out}/dialvane.1.gz ${package_out}/dialvane-top.1.gz
        DESTINATION share/man/man1)
install(FILES ${package_out}/copyright DESTINATION share/doc/dialvane)
install(FILES ${package_out}/changelog.gz DESTINATION share/doc/dialvane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dialvane)
set(CPACK_PACKAGE_VERSION ${DIALVANE_DEB_VERSION})
set(CPACK_PACKAGE_CONTACT "${DIALVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop gauge of processor and memory load")
# Lines of at most 80 characters, as Debian wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Dialvane shows the processor load of the whole machine and its memory load"
  "on two analogue dials, each with a red needle and a percentage figure, in a"
  "borderless, see-through window with a soft shadow on the X11 desktop. One"
  "menu, from the dial or its tray icon, sets its size and transparency, keeps"
  "it on top and starts it at login."
  ""
  "dialvane-top prints the same figures, and the process list they come from,"
  "in a terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES ON)
include(CPack)
