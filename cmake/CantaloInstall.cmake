# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it: the program and its sound module, its desktop
# entry, icons, AppStream metainfo and the MIME type of .kar files. Nothing
# else of the build (the project's other libraries are static, the tests and
# tools stay in the build).
include(GNUInstallDirs)

set(CANTALO_APP_ID org.cantalo.Cantalo)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS cantalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the program looks for it, relative to its own folder (src/app).
install(TARGETS cantalo_sound LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/cantalo)
install(FILES ${desktop_dir}/${CANTALO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${CANTALO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_dir}/cantalo-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME cantalo.xml)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/cantalo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The Debian package: its dependencies from the libraries the program links
# (dpkg-shlibdeps), a General MIDI SoundFont recommended (the program runs
# silently without one and says how to get one).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cantalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Cantalo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "karaoke player for MIDI karaoke files")
set(CPACK_PACKAGE_DESCRIPTION
    "Cantalo plays MIDI karaoke songs (.kar) through a SoundFont synthesizer\n"
    "and shows their lyrics a page at a time, each syllable lighting up when\n"
    "its time comes, with a ball hopping from syllable to syllable.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Cantalo developers <cantalo@localhost>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SoundFont, and a font with Japanese, Chinese and Korean glyphs for
# songs in those scripts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, fonts-wqy-microhei")
include(CPack)
