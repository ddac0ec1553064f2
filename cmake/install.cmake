# What `cmake --install` lays out and what CPack puts in the .deb:
#   bin/kestrel, bin/kestrel-cli
#   share/kestrel/help/            the user guide
#   share/kestrel/default/         the season a new 30-team season starts from
#   share/kestrel/default-32/      the same for the 32-team league
#   share/kestrel/sample-1995/     the sample season
#   share/applications, share/icons/hicolor/scalable/apps, share/metainfo
#   share/man/man1/kestrel-cli.1   (built with scdoc)
# A build keeps help/, default/ and sample-1995/ beside the program, where
# it looks first.
include(GNUInstallDirs)

set(KESTREL_APP_ID io.github.kestrel_pool.Kestrel)
set(kestrel_data ${CMAKE_INSTALL_DATADIR}/kestrel)

if(TARGET kestrel)
  add_custom_command(TARGET kestrel POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/default-season $<TARGET_FILE_DIR:kestrel>/default
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources/default-season-32 $<TARGET_FILE_DIR:kestrel>/default-32
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/examples/season-1995 $<TARGET_FILE_DIR:kestrel>/sample-1995)
  install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES resources/desktop/${KESTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES resources/desktop/${KESTREL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES resources/desktop/${KESTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(TARGET kestrel-cli)
  install(TARGETS kestrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY resources/help/ DESTINATION ${kestrel_data}/help)
install(FILES resources/default-season/KESTREL.INI DESTINATION ${kestrel_data}/default)
install(FILES resources/default-season-32/KESTREL.INI DESTINATION ${kestrel_data}/default-32)
install(FILES examples/season-1995/KESTREL.INI DESTINATION ${kestrel_data}/sample-1995)

find_program(SCDOC scdoc)
if(SCDOC)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/kestrel-cli.1)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${SCDOC} < ${PROJECT_SOURCE_DIR}/docs/man/kestrel-cli.1.scd > ${man_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/kestrel-cli.1.scd
    COMMENT "Man page kestrel-cli.1")
  add_custom_target(man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  set(KESTREL_MAN_PAGE ON)
else()
  message(WARNING "scdoc not found: the kestrel-cli man page is not built (scripts/setup.sh installs it)")
  set(KESTREL_MAN_PAGE OFF)
endif()

# The .deb: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "Kestrel")
set(CPACK_PACKAGE_CONTACT "Kestrel maintainers <kestrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Run an office NFL football pool over one season")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/kestrel-pool/kestrel")
# The libraries the programs link (the Qt 6 runtime among them) found by
# dpkg-shlibdeps, and what Qt loads at run time without linking it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
