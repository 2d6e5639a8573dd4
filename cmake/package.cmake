# `cpack -G DEB` in the build folder: three Debian packages of what
# `cmake --install` puts under /usr, their library dependencies worked out by
# dpkg-shlibdeps: "quorvel", the game; "quorvel-data", its pictures, sounds,
# music and story, the same on every architecture; and "quorvel-sim", the
# headless driver.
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
set(CPACK_COMPONENTS_ALL game data sim)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME "quorvel")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME "quorvel-data")
set(CPACK_DEBIAN_SIM_PACKAGE_NAME "quorvel-sim")
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# The game's text needs a Japanese-capable gothic font and DejaVu Sans (the
# screens' English lines) through fontconfig, and
# fontconfig's own package for the system's font cache (without it every
# player's first start builds a cache of their own under ~/.cache).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "quorvel-data (= ${PROJECT_VERSION}), fonts-ipafont-gothic, fonts-dejavu-core, fontconfig")
# The driver plays the game's installed data.
set(CPACK_DEBIAN_SIM_PACKAGE_DEPENDS "quorvel-data (= ${PROJECT_VERSION})")
# The first line is the synopsis; the rest the extended description.
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "vertical-scrolling bullet-curtain shooter
Steer a small ship through a stage of enemies, a dialogue and a two-part
boss. Graze bullets for score, collect items and hold the bomb to wipe
bullets away. Practise the stage or any boss phase alone, keep and watch
replays, and play with the keyboard or a game pad.")
set(CPACK_COMPONENT_DATA_DESCRIPTION
    "data files for the Quorvel shooter
The pictures, sound effects, music, enemy schedule and story of Quorvel, a
vertical-scrolling bullet-curtain shooter, all made by the game's own
generator. The same files serve every architecture; the game itself is in
the quorvel package.")
set(CPACK_COMPONENT_SIM_DESCRIPTION
    "headless driver for the Quorvel shooter
Runs the game's own loop without a window on a virtual clock, driven by
scripted keys or the built-in player, and writes a trace of every pass,
screenshots, and replay checks. For modders and testers of the game's
data files; players need only the quorvel package.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/package_project.cmake")
include(CPack)
