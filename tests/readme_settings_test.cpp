// The README's table of settings.ini is the game's own: the same keys in the
// order the file writes them, each with a new player's value as its default,
// and for every setting its OPTION row and every value it takes, in OPTION's
// order. A setting added, renamed or given another value fails here until the
// README says so.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "player_files_fixture.h"
#include "profile/setting_rows.h"

namespace {

struct ReadmeRow {
    std::string key;
    std::string label;  // the OPTION row; empty for none
    std::string default_word;
    std::vector<std::string> values;  // the `quoted` words outside parentheses
};

// The cells of a table line "| a | b |", each trimmed of its spaces.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = line.find('|');
    for (std::size_t to = line.find('|', from + 1); to != std::string::npos;
         from = to, to = line.find('|', from + 1)) {
        std::string cell = line.substr(from + 1, to - from - 1);
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
    }
    return cells;
}

// The `quoted` words of a cell, less those in parentheses (the explanations).
std::vector<std::string> QuotedWords(const std::string& cell) {
    std::string bare;
    int depth = 0;
    for (char c : cell) {
        depth += c == '(';
        if (depth == 0) bare += c;
        depth -= c == ')' && depth > 0;
    }
    std::vector<std::string> words;
    for (std::size_t open = bare.find('`'); open != std::string::npos;) {
        const std::size_t close = bare.find('`', open + 1);
        if (close == std::string::npos) break;
        words.push_back(bare.substr(open + 1, close - open - 1));
        open = bare.find('`', close + 1);
    }
    return words;
}

std::string OnlyWord(const std::string& cell) {
    const std::vector<std::string> words = QuotedWords(cell);
    return words.size() == 1 ? words[0] : "(not one word: " + cell + ")";
}

// The rows of the README's table headed "| Key | OPTION row | Default | Values |".
std::vector<ReadmeRow> ReadmeSettingsTable() {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/README.md");
    std::vector<ReadmeRow> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> cells = Cells(line);
        if (!inside) {
            inside = cells == std::vector<std::string>{"Key", "OPTION row", "Default", "Values"};
            if (inside) std::getline(in, line);  // the rule under the header
            continue;
        }
        if (cells.size() != 4) break;
        rows.push_back({OnlyWord(cells[0]), cells[1], OnlyWord(cells[2]), QuotedWords(cells[3])});
    }
    return rows;
}

class ReadmeSettings : public PlayerFilesTest {};

TEST_F(ReadmeSettings, KeysAndDefaultsAreANewPlayersFile) {
    LoadSettings();
    std::vector<std::pair<std::string, std::string>> file;
    std::istringstream text(FormatSettings());
    for (std::string line; std::getline(text, line);) {
        const std::size_t equals = line.find(" = ");
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        file.emplace_back(line.substr(0, equals), line.substr(equals + 3));
    }
    std::vector<std::pair<std::string, std::string>> readme;
    for (const ReadmeRow& row : ReadmeSettingsTable())
        readme.emplace_back(row.key, row.default_word);
    EXPECT_EQ(readme, file);
}

TEST_F(ReadmeSettings, EverySettingShowsItsOptionRowAndEveryValue) {
    const std::vector<ReadmeRow> readme = ReadmeSettingsTable();
    auto find = [&](const char* key) -> const ReadmeRow* {
        for (const ReadmeRow& row : readme) {
            if (row.key == key) return &row;
        }
        return nullptr;
    };
    for (const SettingRow& setting : kSettingRows) {
        SCOPED_TRACE(setting.key);
        const ReadmeRow* row = find(setting.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->label, setting.label ? setting.label : "");
        std::vector<std::string> values;
        if (setting.kind == SettingKind::Percent) {
            values = {"0", "100", std::to_string(setting.step)};  // "`0` to `100` in steps of `10`"
        } else {
            for (const SettingChoice& choice : setting.choices) values.push_back(choice.word);
        }
        EXPECT_EQ(row->values, values);
    }
    for (const ButtonSettingRow& button : kButtonSettingRows) {
        SCOPED_TRACE(button.key);
        const ReadmeRow* row = find(button.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->label, BindActionName(button.action));
    }
}

// In Japanese every word OPTION shows is Japanese: each row's label, and each
// value's label that is a word (a number or a language's own name reads the
// same in both).
TEST_F(ReadmeSettings, EveryOptionWordHasItsJapanese) {
    auto is_word = [](const char* label) {
        for (const char* c = label; *c; ++c) {
            if (*c >= 'A' && *c <= 'Z') return true;
        }
        return false;
    };
    for (const SettingRow& setting : kSettingRows) {
        if (!setting.label) continue;
        SCOPED_TRACE(setting.key);
        EXPECT_NE(setting.label_ja, nullptr);
        EXPECT_EQ(setting.hint == nullptr, setting.hint_ja == nullptr)
            << "a hint in both or neither";
        for (const SettingChoice& choice : setting.choices) {
            if (setting.field == &PlayerSettings::language) continue;
            if (choice.label && is_word(choice.label)) {
                EXPECT_NE(choice.label_ja, nullptr) << choice.word;
            }
        }
    }
}

}  // namespace
