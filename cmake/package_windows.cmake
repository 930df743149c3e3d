# The Windows installer (NSIS) and the portable zip of Dialvane.exe and
# Bootlace.exe, made in the build folder by one target:
#   cmake --build --preset win64 --target installer
# gives Dialvane-<version>-win64-setup.exe and Dialvane-<version>-win64-portable.zip
# (win32 for the 32-bit build), the same bytes from every build of one commit;
# signed when DIALVANE_SIGN_CERT and DIALVANE_SIGN_KEY are in the environment
# (packaging/windows/sign.sh). makensis runs on the build machine.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(DIALVANE_WINDOWS_ARCH win64)
else()
  set(DIALVANE_WINDOWS_ARCH win32)
endif()
set(package_base Dialvane-${PROJECT_VERSION}-${DIALVANE_WINDOWS_ARCH})
set(package_work ${CMAKE_BINARY_DIR}/packaging)

# The programs people get carry no symbol table: smaller, and a whole number
# of 8-byte blocks with the linker's checksum, so that a signature comes off
# again to the very bytes it was put on.
foreach(program dialvane bootlace)
  target_link_options(${program} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
endforeach()

# The script gets the version and names from the project; the files it packs
# come on makensis's command line, so that it follows the targets.
set(installer_script ${package_work}/dialvane.nsi)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/dialvane.nsi.in ${installer_script} @ONLY)

# The zip holds one folder with the two programs and a README.txt that says
# how to start, where the settings go and how to remove it, with Windows line
# ends for Notepad: unpacked anywhere, the gauge finds its sibling beside it.
set(portable_readme ${package_work}/README.txt)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in ${portable_readme} @ONLY
               NEWLINE_STYLE CRLF)

# Packed again on every build of the target: what signs, and the time that
# the packages carry, come from the environment (SOURCE_DATE_EPOCH, else the
# last commit), which the build cannot watch. It takes seconds. The folder
# "stage" holds the programs as packed, signed or not.
add_custom_target(installer
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/windows/pack.sh ${CMAKE_SOURCE_DIR}
          $<TARGET_FILE:dialvane> $<TARGET_FILE:bootlace> ${portable_readme} ${installer_script}
          ${DIALVANE_RESOURCES}/dialvane.ico ${package_work}/stage
          ${CMAKE_BINARY_DIR}/${package_base}-setup.exe
          ${CMAKE_BINARY_DIR}/${package_base}-portable.zip
  COMMENT "Making ${package_base}-setup.exe and ${package_base}-portable.zip"
  VERBATIM)
add_dependencies(installer dialvane bootlace)
