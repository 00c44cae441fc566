# Packaging: `cpack -G DEB` in the build folder makes a .deb of what `cmake --install` lays out,
# with its dependencies found by dpkg-shlibdeps (Debian's dpkg-dev).
set(CPACK_PACKAGE_NAME vexil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fills Word templates with the figures of a construction cost estimate")
set(CPACK_PACKAGE_DESCRIPTION
    "Vexil turns a priced bill of quantities into the printed cost-engineering forms of a construction
estimate (unit-price analysis sheets, a calculation sheet and a quotation summary) and saves them as
.docx documents.")
set(CPACK_PACKAGE_CONTACT "Vexil maintainers <maintainers@vexil.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runtime library is the package's own, in its private folder: not a dependency to look up.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# The window's own buttons (Qt's) speak the user's language with Qt's translations; without them
# they are English. The PDFs are set in the faces that take the place of the templates' fonts
# (app/office_fonts.h): Liberation for Times New Roman, AR PL UMing for 宋体, WenQuanYi for 黑体.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-liberation2, fonts-arphic-uming, fonts-wqy-microhei")
# `vexil export --pdf` converts through LibreOffice when it is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer-nogui")

include(CPack)
