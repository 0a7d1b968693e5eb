# What `cmake --install` puts where: the program (app/), the icons (tools/makeicon), and here the
# shipped data, the desktop entry, the AppStream metainfo, the man page, the copyright and the changelog.
include(GNUInstallDirs)
# Debian wants the man page and the changelog compressed, without a timestamp so builds are repeatable.
find_program(SD_GZIP gzip REQUIRED)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stuntdrive
        PATTERN "*~" EXCLUDE PATTERN ".*" EXCLUDE)

set(SD_DIST_OUT ${PROJECT_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/stuntdrive.desktop.in ${SD_DIST_OUT}/${SD_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/stuntdrive.metainfo.xml.in ${SD_DIST_OUT}/${SD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${SD_DIST_OUT}/${SD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SD_DIST_OUT}/${SD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_custom_command(OUTPUT ${SD_DIST_OUT}/stuntdrive.6
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:stuntdrive> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DTEMPLATE=${PROJECT_SOURCE_DIR}/dist/linux/stuntdrive.6.in
          -DOUT=${SD_DIST_OUT}/stuntdrive.6 -DPROJECT_VERSION=${PROJECT_VERSION}
          -DSD_INSTALLED_DATA=${CMAKE_INSTALL_FULL_DATADIR}/stuntdrive -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND ${SD_GZIP} -9nkf ${SD_DIST_OUT}/stuntdrive.6
  DEPENDS stuntdrive ${PROJECT_SOURCE_DIR}/dist/linux/stuntdrive.6.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  BYPRODUCTS ${SD_DIST_OUT}/stuntdrive.6.gz
  COMMENT "Writing the man page")
add_custom_target(man_page ALL DEPENDS ${SD_DIST_OUT}/stuntdrive.6)
install(FILES ${SD_DIST_OUT}/stuntdrive.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(SD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/stuntdrive)
configure_file(${PROJECT_SOURCE_DIR}/dist/linux/changelog.in ${SD_DIST_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${SD_DIST_OUT}/changelog.gz
  COMMAND ${SD_GZIP} -9nkf ${SD_DIST_OUT}/changelog
  DEPENDS ${SD_DIST_OUT}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${SD_DIST_OUT}/changelog.gz)
install(FILES ${SD_DIST_OUT}/changelog.gz ${PROJECT_SOURCE_DIR}/dist/linux/copyright DESTINATION ${SD_DOC_DIR})
