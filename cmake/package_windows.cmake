# The Windows installer (NSIS) and the portable zip of Dialvane.exe and
# Bootlace.exe, made in the build folder by one target:
#   cmake --build --preset win64 --target installer
# gives Dialvane-<version>-win64-setup.exe and Dialvane-<version>-win64-portable.zip
# (win32 for the 32-bit build). makensis runs on the build machine.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DIALVANE_WINDOWS_ARCH win64)
else()
  set(DIALVANE_WINDOWS_ARCH win32)
endif()
set(package_base Dialvane-${PROJECT_VERSION}-${DIALVANE_WINDOWS_ARCH})
set(package_work ${CMAKE_BINARY_DIR}/packaging)

# The script gets the version and names from the project; the files it packs
# come on makensis's command line, so that it follows the targets.
set(installer_script ${package_work}/dialvane.nsi)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/dialvane.nsi.in ${installer_script} @ONLY)

set(setup_file ${CMAKE_BINARY_DIR}/${package_base}-setup.exe)
set(portable_file ${CMAKE_BINARY_DIR}/${package_base}-portable.zip)

find_program(DIALVANE_MAKENSIS makensis)
if(DIALVANE_MAKENSIS)
  add_custom_command(
    OUTPUT ${setup_file}
    COMMAND ${DIALVANE_MAKENSIS} -V2 -NOCD
            -DPROGRAM=$<TARGET_FILE:dialvane> -DSIBLING=$<TARGET_FILE:bootlace>
            -DICON=${DIALVANE_RESOURCES}/dialvane.ico -DOUTFILE=${setup_file}
            ${installer_script}
    DEPENDS dialvane bootlace ${installer_script} ${DIALVANE_RESOURCES}/dialvane.ico
    COMMENT "Making ${package_base}-setup.exe"
    VERBATIM)
else()
  add_custom_command(
    OUTPUT ${setup_file}
    COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: install the package nsis"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

# The zip holds one folder with the two programs and a README.txt that says
# how to start, where the settings go and how to remove it, with Windows line
# ends for Notepad: unpacked anywhere, the gauge finds its sibling beside it.
set(portable_readme ${package_work}/README.txt)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${portable_readme} @ONLY
               NEWLINE_STYLE CRLF)
set(portable_stage ${package_work}/portable)
add_custom_command(
  OUTPUT ${portable_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable_stage} ${portable_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${portable_stage}/Dialvane
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:dialvane> $<TARGET_FILE:bootlace>
          ${portable_readme} ${portable_stage}/Dialvane
  COMMAND ${CMAKE_COMMAND} -E chdir ${portable_stage}
          ${CMAKE_COMMAND} -E tar cf ${portable_file} --format=zip Dialvane
  DEPENDS dialvane bootlace ${portable_readme}
  COMMENT "Making ${package_base}-portable.zip"
  VERBATIM)

add_custom_target(installer DEPENDS ${setup_file} ${portable_file})
