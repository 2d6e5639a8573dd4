# `cpack -G DEB` in the build folder: two Debian packages of what
# `cmake --install` puts under /usr, their library dependencies worked out by
# dpkg-shlibdeps: "quorvel", the game, and "quorvel-sim", the headless driver.
set(CPACK_PACKAGE_NAME "quorvel")
set(CPACK_PACKAGE_VENDOR "Quorvel")
set(CPACK_PACKAGE_CONTACT "Quorvel developers <developers@quorvel.net>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "quorvel")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvel.net/")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game sim)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME "quorvel")
set(CPACK_DEBIAN_SIM_PACKAGE_NAME "quorvel-sim")
# The game's text needs a Japanese-capable gothic font through fontconfig.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-ipafont-gothic")
# The driver plays the game's installed data.
set(CPACK_DEBIAN_SIM_PACKAGE_DEPENDS "quorvel (= ${PROJECT_VERSION})")
# The first line is the synopsis; the rest the extended description.
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "vertical-scrolling bullet-curtain shooter
Steer a small ship through a stage of enemies, a dialogue and a two-part
boss. Graze bullets for score, collect items and hold the bomb to wipe
bullets away. Practise the stage or any boss phase alone, keep and watch
replays, and play with the keyboard or a game pad.")
set(CPACK_COMPONENT_SIM_DESCRIPTION
    "headless driver for the Quorvel shooter
Runs the game's own loop without a window on a virtual clock, driven by
scripted keys or the built-in player, and writes a trace of every pass,
screenshots, and replay checks. For modders and testers of the game's
data files; players need only the quorvel package.")
set(CPACK_GENERATOR "DEB")
include(CPack)
