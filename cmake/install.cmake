# What `cmake --install` lays out and what CPack puts in the .deb:
#   bin/kestrel, bin/kestrel-cli
#   share/kestrel/help/            the user guide
#   share/kestrel/default/         the season a new 30-team season starts from
#   share/kestrel/default-32/      the same for the 32-team league
#   share/kestrel/sample-1995/     the sample season
#   share/applications, share/icons/hicolor/scalable/apps, share/metainfo,
#   share/mime/packages            the season files' own MIME type
#   share/doc/kestrel/             copyright and changelog (Debian's places)
#   share/man/man1/kestrel.1.gz, kestrel-cli.1.gz   (built with scdoc)
#   share/bash-completion/completions/kestrel-cli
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
  install(FILES resources/desktop/${KESTREL_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME ${KESTREL_APP_ID}.xml)
endif()
if(TARGET kestrel-cli)
  install(TARGETS kestrel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY resources/help/ DESTINATION ${kestrel_data}/help)
install(FILES resources/default-season/KESTREL.INI DESTINATION ${kestrel_data}/default)
install(FILES resources/default-season-32/KESTREL.INI DESTINATION ${kestrel_data}/default-32)
install(FILES examples/season-1995/KESTREL.INI DESTINATION ${kestrel_data}/sample-1995)

# Debian keeps a package's copyright and changelog (compressed, reproducibly)
# under /usr/share/doc, and lintian's notes on it under /usr/share/lintian.
set(kestrel_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${kestrel_changelog}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${kestrel_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(kestrel_changelog ALL DEPENDS ${kestrel_changelog})
install(FILES resources/debian/copyright ${kestrel_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrel)
install(FILES resources/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrel)

# The man pages and the bash completion are made from kestrel-cli's command
# table (kestrel-cli-docs), so they cannot drift from what it parses. Man
# pages are installed compressed, as Debian wants them.
if(TARGET kestrel-cli-docs)
  set(completion ${CMAKE_CURRENT_BINARY_DIR}/kestrel-cli.bash-completion)
  add_custom_command(OUTPUT ${completion}
    COMMAND kestrel-cli-docs bash-completion ${completion}
    DEPENDS kestrel-cli-docs
    COMMENT "Bash completion of kestrel-cli")
  set(cli_docs ${completion})
  foreach(page kestrel kestrel-cli)
    set(scd ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.scd)
    add_custom_command(OUTPUT ${scd}
      COMMAND kestrel-cli-docs man ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd.in ${scd}
      DEPENDS kestrel-cli-docs ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.scd.in
      COMMENT "Man page source ${page}.1.scd")
    list(APPEND cli_docs ${scd})
  endforeach()
  install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kestrel-cli)
endif()

find_program(SCDOC scdoc)
find_program(GZIP gzip)
if(SCDOC AND GZIP AND TARGET kestrel-cli-docs)
  foreach(page kestrel kestrel-cli)
    set(man_page ${CMAKE_CURRENT_BINARY_DIR}/${page}.1)
    add_custom_command(OUTPUT ${man_page} ${man_page}.gz
      COMMAND ${SCDOC} < ${man_page}.scd > ${man_page}
      COMMAND ${GZIP} -9n -c ${man_page} > ${man_page}.gz
      DEPENDS ${man_page}.scd
      COMMENT "Man page ${page}.1")
    list(APPEND cli_docs ${man_page}.gz)
    install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  set(KESTREL_MAN_PAGE ON)
else()
  message(WARNING "scdoc or gzip not found: the man pages are not built (scripts/setup.sh installs scdoc)")
  set(KESTREL_MAN_PAGE OFF)
endif()
if(cli_docs)
  add_custom_target(cli_docs ALL DEPENDS ${cli_docs})
endif()

# The .deb: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "Kestrel")
set(CPACK_PACKAGE_CONTACT "Kestrel Pool Developers <kestrel-pool@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Run an office NFL football pool over one season")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrel keeps one NFL season for an office football pool: the teams and
divisions of the thirty-team league of the mid-1990s or of today's
thirty-two, the weekly schedule, point spreads and scores (typed in or
imported from the public games table), and the players' weekly picks with
confidence points and a tie-break guess.

From these it gives the pool standings with what-if outcomes, a pick
summary, net results, division tables, league and team statistics, who can
still win, and printed pick sheets. Each season is one plain INI-style file;
kestrel-cli reads, changes and reports on the same files from the command
line.")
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
