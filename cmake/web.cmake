# The web build (cmake/emscripten.cmake, the `web` preset) against the static
# libraries of scripts/web-deps.sh. As on Windows, the game there is on SDL2
# for its window (a canvas), input and sound (Web Audio) and libvorbis for its
# music; its pictures come through the game's own PNG reader and its text
# from the glyph atlas, whose code page 932 table stands for iconv. The game
# is quorvel.html (with quorvel.js, quorvel.wasm and quorvel.data, the item/
# folder packed); quorvel-sim.js is the headless driver for node, on the
# bare backend. Everything runs on one thread: a page has threads only when
# it is served cross-origin isolated.
include(cmake/prefix_libraries.cmake)
quorvel_prefix_libraries(Web QUORVEL_WEB_DEPS scripts/web-deps.sh)

# The vector layer's portable path, which clang builds as SIMD128 with this.
add_compile_options(-msimd128)
# No threads: the player's files are written on the game's own thread.
add_compile_definitions(QUORVEL_ONE_THREAD=1)

# The memory of both programs: the game's tables are static arrays (about
# 220 MB of them), on a start of 256 MB that grows as the heap needs; the
# stack as on Linux, 8 MB.
set(QUORVEL_WEB_MEMORY -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8388608)

# The headless driver for node: the machine's files as they are (NODERAWFS),
# its exit status kept.
set(QUORVEL_WEB_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 ${QUORVEL_WEB_MEMORY})
function(quorvel_web_node_program target)
  target_link_options(${target} PRIVATE ${QUORVEL_WEB_NODE_LINK})
endfunction()

# The game's page, from packaging/web/shell.html (the canvas, a status line):
# the item/ folder packed beside it (quorvel.data) and mounted where the game
# looks for it, its own folder. Emscripten 3.1.6's HTML minifier fails to
# start, so the page is left as written.
set(QUORVEL_WEB_SHELL ${CMAKE_SOURCE_DIR}/packaging/web/shell.html)
set(QUORVEL_WEB_HELPERS ${CMAKE_SOURCE_DIR}/packaging/web/sdl_helpers.js)
function(quorvel_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  # SDL's Emscripten audio calls two of emscripten's JavaScript helpers,
  # which emscripten's own SDL2 port would have it link: packaging/web's
  # library depends on them (a '$' would not survive the link line).
  target_link_options(${target} PRIVATE -sENVIRONMENT=web ${QUORVEL_WEB_MEMORY} -sMINIFY_HTML=0
                      "SHELL:--js-library ${QUORVEL_WEB_HELPERS}"
                      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=quorvel_sdl_helpers
                      "SHELL:--shell-file ${QUORVEL_WEB_SHELL}"
                      "SHELL:--preload-file ${CMAKE_BINARY_DIR}/item@/item")
  add_dependencies(${target} quorvel_assets quorvel_glyph_atlas)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/item/.generated
               ${CMAKE_BINARY_DIR}/item/glyphs.atlas ${QUORVEL_WEB_SHELL} ${QUORVEL_WEB_HELPERS})
endfunction()
