# What `cmake --install` puts in place under the prefix, and the Debian package `cpack -G DEB` builds
# from it. The program's texts are Turkish in the source, so there are no translations of our own;
# Qt's own dialogs take qtbase_tr from qt6-translations-l10n at run time.
include(GNUInstallDirs)

install(TARGETS lavinta lavinta-seed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lavinta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lavinta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Packages the program loads at run time rather than links, so dpkg-shlibdeps cannot see them:
# the Firebird driver plugin of QtSql, the embedded engine, Qt's Turkish dialogs, the report font.
# A package the program starts to load or run later belongs here too (xdg-utils with xdg-email).
set(LAV_RUNTIME_PACKAGES libqt6sql6-ibase firebird3.0-server-core qt6-translations-l10n fonts-dejavu-core)

set(CPACK_PACKAGE_NAME lavinta)
set(CPACK_PACKAGE_VENDOR "Lavinta")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Güzellik ve estetik merkezleri için masaüstü programı")
set(CPACK_PACKAGE_DESCRIPTION
    "Müşteri kartları, ön görüşmeler, işlemler, seanslar, randevular, SMS, stok, hesaplar ve basılı listeler; Firebird 3 veritabanı üzerinde.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lavinta <lavinta@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the binaries link come from dpkg-shlibdeps (runtime packages such as libqt6widgets6,
# libfbclient2, libsane1, libcrypt1, never a -dev package); the rest from the list above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN LAV_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
