# What `cmake --install` puts in place under the prefix, and the Debian package `cpack -G DEB` builds
# from it. The program's texts are Turkish in the source, so there are no translations of our own;
# Qt's own dialogs take qtbase_tr from qt6-translations-l10n at run time.
include(GNUInstallDirs)

install(TARGETS lavinta lavinta-seed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lavinta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lavinta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Who builds the package; a packager names themselves with -DLAVINTA_PACKAGE_MAINTAINER=...
set(LAVINTA_PACKAGE_MAINTAINER "Lavinta Yazılım <destek@lavinta.com.tr>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# The manual pages, the changelog and the AppStream file carry the version; the pages and the
# changelog are installed compressed as Debian wants them (gzip -9n: no name, no time stamp).
set(packaging ${PROJECT_BINARY_DIR}/packaging)
set(appstream_id tr.com.lavinta.lavinta)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lavinta.metainfo.xml ${packaging}/${appstream_id}.metainfo.xml
               @ONLY)
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(source lavinta.1 lavinta-seed.1 changelog.in)
  string(REGEX REPLACE "\\.in$" "" name ${source})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${source} ${packaging}/${name} @ONLY)
  add_custom_command(OUTPUT ${packaging}/${name}.gz
                     COMMAND ${GZIP} -9nc ${packaging}/${name} > ${packaging}/${name}.gz
                     DEPENDS ${packaging}/${name} VERBATIM)
  list(APPEND compressed ${packaging}/${name}.gz)
endforeach()
add_custom_target(lavinta-packaging ALL DEPENDS ${compressed})
install(FILES ${packaging}/lavinta.1.gz ${packaging}/lavinta-seed.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging}/${appstream_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Packages the program loads at run time rather than links, so dpkg-shlibdeps cannot see them:
# the Firebird driver plugin of QtSql, the embedded engine, Qt's Turkish dialogs, the report font.
# A package the program starts to load or run later belongs here too (xdg-utils with xdg-email).
set(LAV_RUNTIME_PACKAGES libqt6sql6-ibase firebird3.0-server-core qt6-translations-l10n fonts-dejavu-core)

set(CPACK_PACKAGE_NAME lavinta)
set(CPACK_PACKAGE_VENDOR "Lavinta")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Güzellik ve estetik merkezleri için masaüstü programı")
# The long description as Debian shows it: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Güzellik ve estetik merkezlerinin resepsiyonu, uygulayıcıları ve sahibi için
masaüstü programı: müşteri kartları ve sağlık ön görüşmeleri, on işlem türünde
satır satır ücretlendirilen işlemler, seans planları, randevu takvimi, SMS ve
toplu e-posta, stok, cari hesaplar, gelir gider ve kasa defterleri, basılı
listeler. Veriler Firebird 3 veritabanında tutulur; birden çok iş istasyonu
veritabanını bir sunucu üzerinden paylaşabilir.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LAVINTA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the binaries link come from dpkg-shlibdeps (runtime packages such as libqt6widgets6,
# libfbclient2, libsane1, libcrypt1, never a -dev package); the rest from the list above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN LAV_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
