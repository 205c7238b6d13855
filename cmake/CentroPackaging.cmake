# SPDX-License-Identifier: Apache-2.0
# What installing Centro puts where, and the two Debian packages CPack makes of it:
#   centro         the application, its desktop entry, icon and AppStream metainfo
#   centro-server  the backend, its systemd unit and /etc/centro-server.conf
# scripts/package builds both; `cpack` in a configured build folder does the same.
include(GNUInstallDirs)

set(desktop ${CMAKE_SOURCE_DIR}/app/desktop)
set(deploy ${CMAKE_SOURCE_DIR}/deploy)

# The 256 px icon is drawn from the SVG one at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_png ${CMAKE_BINARY_DIR}/app/desktop/centro.png)
add_custom_command(OUTPUT ${icon_png}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app/desktop
  COMMAND ${RSVG_CONVERT} --width 256 --height 256 --output ${icon_png} ${desktop}/centro.svg
  DEPENDS ${desktop}/centro.svg
  COMMENT "Drawing the 256 px icon")
add_custom_target(centro_icon ALL DEPENDS ${icon_png})

install(TARGETS centro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT centro)
# The modules centro loads on first use (libcurl's and libsecret's users); see platform/.
install(TARGETS centro-http centro-secret LIBRARY DESTINATION ${CENTRO_MODULE_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ COMPONENT centro)
install(FILES ${desktop}/centro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT centro)
install(FILES ${desktop}/centro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT centro)
install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        COMPONENT centro)
install(FILES ${desktop}/org.example.centro.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT centro)

install(TARGETS centro-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT centro-server)
install(FILES ${deploy}/systemd/centro-server.service DESTINATION lib/systemd/system
        COMPONENT centro-server)
install(FILES ${deploy}/systemd/centro-server.conf DESTINATION /etc COMPONENT centro-server)

# Each package says its licence where Debian looks for it.
foreach(component centro centro-server)
  install(FILES ${deploy}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${component}
          COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME centro)
set(CPACK_PACKAGE_VENDOR "Centro")
set(CPACK_PACKAGE_CONTACT "Centro developers <centro@example.org>")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL centro centro-server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CENTRO_PACKAGE_NAME centro)
set(CPACK_DEBIAN_CENTRO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_CENTRO_PACKAGE_SUGGESTS "centro-server, gnome-keyring")
# Qt's own texts (context menus, standard buttons) in Spanish.
set(CPACK_DEBIAN_CENTRO_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_COMPONENT_CENTRO_DESCRIPTION "sports centre manager's application
Centro keeps a sports centre's clients and their monthly fees, its equipment and who
reserved it, and shows who has paid each month. It talks to centro-server, on this
machine or on another one.")

set(CPACK_DEBIAN_CENTRO-SERVER_PACKAGE_NAME centro-server)
set(CPACK_DEBIAN_CENTRO-SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CENTRO-SERVER_PACKAGE_SUGGESTS postgresql)
set(CPACK_COMPONENT_CENTRO-SERVER_DESCRIPTION "backend of the Centro sports centre application
centro-server serves Centro's REST operations over HTTP or HTTPS, on an SQLite file or on
PostgreSQL, as the systemd service centro-server.service configured in
/etc/centro-server.conf. It also backs up and restores its SQLite database.")
set(CPACK_DEBIAN_CENTRO-SERVER_PACKAGE_CONTROL_EXTRA
    ${deploy}/debian/centro-server/postinst ${deploy}/debian/centro-server/prerm
    ${deploy}/debian/centro-server/postrm ${deploy}/debian/centro-server/conffiles)

include(CPack)
