// Scripted input for the headless driver: "FROM TO KEY [KEY ...]" a line,
// keys held on passes FROM to TO inclusive (Z, X, LSHIFT, ESC, ..., any key
// name of the settings file, or PADn for pad bit n); '#' starts a comment.
// The word AUTO hands those passes to the built-in player, whose keys are
// held together with any others the script names for them. UNFOCUSED takes
// the window's focus away on those passes (the game hears one focus loss as
// they begin, as from the desktop), and CLOSE asks the window to close at the
// start of pass FROM, as its close button does. TEXT ends a line: the rest
// of it, after one space, is typed on pass FROM, characters as a keyboard
// layout gives them ("5 5 TEXT amy" types a, m and y), for the name page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InputRule {
    int from = 0;
    int to = 0;
    std::vector<int> key_codes;  // DirectInput codes held
    int pad_mask = 0;            // pad bits held
    bool autoplay = false;       // the built-in player plays these passes
    bool unfocused = false;      // the window lacks the focus on these passes
    bool close = false;          // a window-close request arrives as pass FROM begins
    std::string text;            // typed on pass FROM
};

struct InputScript {
    std::vector<InputRule> rules;
    // Keys and pad bits held on one pass.
    void StateAt(int pass, std::uint8_t keys[256], int* pad_mask) const;
    // True when a rule hands this pass to the built-in player.
    bool AutoplayAt(int pass) const;
    // False when a rule takes the window's focus away on this pass.
    bool FocusedAt(int pass) const;
    // True when a rule's close request arrives as this pass begins.
    bool CloseAt(int pass) const;
    // The characters typed on this pass ("" for none).
    std::string TextAt(int pass) const;
};

// Parses the text of a script. On a malformed line returns false and sets
// `error` to a message naming the line.
bool ParseInputScript(const std::string& text, InputScript* script, std::string* error);
