// Emscripten's JavaScript helpers that SDL's Emscripten audio calls, linked
// into the page through this entry's dependencies (emscripten's own SDL2
// port would name them; the game links Debian's SDL2 instead).
mergeInto(LibraryManager.library, {
  quorvel_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  quorvel_sdl_helpers: function () {},
});
