/*
 * Turns script text into a list of rules and answers, for a given pass, what those rules ask for.
 * ParseInputScript reads a line at a time and hands each word after the two pass numbers to
 * AddKey, except TEXT, which takes the rest of its line. The queries scan the whole list and keep
 * no state, so passes can be asked about in any order and overlapping rules combine.
 */
#include "input_script.h"

#include <cstring>
#include <sstream>

#include "input/key_codes.h"
#include "input/key_names.h"
#include "platform/platform.h"

namespace {

struct KeyName {
    const char* name;
    int code;
};

constexpr KeyName kKeyNames[] = {
    {"LEFT", KEY_LEFT},  {"RIGHT", KEY_RIGHT}, {"UP", KEY_UP},         {"DOWN", KEY_DOWN},
    {"Z", KEY_Z},        {"X", KEY_X},         {"LSHIFT", KEY_LSHIFT}, {"LCTRL", KEY_LCONTROL},
    {"ESC", KEY_ESCAPE},
};

// Takes plain digits only, so a sign is refused. Nine digits at most reach 999999999, which fits
// an int, so the sum cannot overflow.
bool ParseInt(const std::string& word, int* value) {
    if (word.empty() || word.size() > 9) return false;
    int v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// Adds one key word to the rule; false if it names no key.
bool AddKey(const std::string& word, InputRule* rule) {
    if (word == "AUTO") {
        rule->autoplay = true;
        return true;
    }
    if (word == "UNFOCUSED") {
        rule->unfocused = true;
        return true;
    }
    if (word == "CLOSE") {
        rule->close = true;
        return true;
    }
    for (const KeyName& key : kKeyNames) {
        if (word == key.name) {
            rule->key_codes.push_back(key.code);
            return true;
        }
    }
    int bit = 0;
    // PAD3 sets 1 << 3, which is 8. PAD alone or PAD16 fails this test and is tried as a key name
    // below.
    if (word.rfind("PAD", 0) == 0 && ParseInt(word.substr(3), &bit) && bit < 16) {
        rule->pad_mask |= 1 << bit;
        return true;
    }
    // Any other key by the name the settings file uses: SPACE, C, F11, LALT, ENTER, ...
    const int code = KeyCodeFromName(word.c_str());
    if (code < 0) return false;
    rule->key_codes.push_back(code);
    return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, InputScript* script, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int line_no = 0;
    while (std::getline(lines, line)) {
        ++line_no;
        // The cut comes before any word is read, so typed text cannot contain a '#'.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string from_word, to_word, word;
        if (!(words >> from_word)) continue;  // blank or comment
        InputRule rule;
        auto fail = [&](const std::string& why) {
            *error = "line " + std::to_string(line_no) + ": " + why;
            return false;
        };
        if (!ParseInt(from_word, &rule.from)) return fail("bad FROM '" + from_word + "'");
        if (!(words >> to_word) || !ParseInt(to_word, &rule.to)) return fail("bad TO");
        if (rule.to < rule.from) return fail("TO is before FROM");
        bool any = false;
        while (words >> word) {
            if (word == "TEXT") {
                // The rest of the line is the text, spaces and all, less one separator.
                std::getline(words, rule.text);
                // Only one space goes: with two after TEXT, the second is typed.
                if (!rule.text.empty() && rule.text.front() == ' ') rule.text.erase(0, 1);
                // A script with CRLF line ends leaves a '\r' here; elsewhere on the line it is
                // skipped as white space.
                if (!rule.text.empty() && rule.text.back() == '\r') rule.text.pop_back();
                if (rule.text.empty()) return fail("TEXT types nothing");
                any = true;
                break;
            }
            if (!AddKey(word, &rule)) return fail("unknown key '" + word + "'");
            any = true;
        }
        if (!any) return fail("no key named");
        // Rules are appended, so those from lines before a malformed one stay in the script.
        script->rules.push_back(rule);
    }
    return true;
}

void InputScript::StateAt(int pass, std::uint8_t keys[256], int* pad_mask) const {
    // The size is spelled out because an array parameter is really a pointer, and sizeof would
    // give the pointer's size.
    std::memset(keys, 0, 256);
    *pad_mask = 0;
    for (const InputRule& rule : rules) {
        if (pass < rule.from || pass > rule.to) continue;
        for (int code : rule.key_codes) keys[code] = 1;
        *pad_mask |= rule.pad_mask;
    }
}

bool InputScript::AutoplayAt(int pass) const {
    for (const InputRule& rule : rules) {
        if (rule.autoplay && pass >= rule.from && pass <= rule.to) return true;
    }
    return false;
}

// One UNFOCUSED rule covering the pass is enough, whatever other rules overlap it.
bool InputScript::FocusedAt(int pass) const {
    for (const InputRule& rule : rules) {
        if (rule.unfocused && pass >= rule.from && pass <= rule.to) return false;
    }
    return true;
}

// Looks at FROM alone, so "30 40 CLOSE" asks once, on pass 30.
bool InputScript::CloseAt(int pass) const {
    for (const InputRule& rule : rules) {
        if (rule.close && pass == rule.from) return true;
    }
    return false;
}

// Texts that start on the same pass are joined in script order.
std::string InputScript::TextAt(int pass) const {
    std::string text;
    for (const InputRule& rule : rules) {
        if (pass == rule.from) text += rule.text;
    }
    return text;
}
