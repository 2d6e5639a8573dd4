# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install`
# puts under /usr, its library dependencies worked out by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME "quorvel")
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <quorvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical-scrolling bullet-curtain shooter")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a small ship through a stage of enemies, a dialogue and a two-part boss;\n"
    "graze bullets for score, collect items and hold the bomb to wipe bullets away.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "quorvel")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's text needs a Japanese-capable gothic font through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_GENERATOR "DEB")
include(CPack)
