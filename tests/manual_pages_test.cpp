// The man pages say what the README and the programs say: every option of
// the driver in its README table, its --help and its man page, each accepted
// by its parser; every key of settings.ini and every key of the controls
// table in the game's man page. An option or a setting added without its
// documentation fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "profile/setting_rows.h"
#include "sim_help.h"
#include "sim_options.h"

namespace {

std::string ReadSource(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of `text` that begin with `start`.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, start.size(), start) == 0) lines.push_back(line);
    return lines;
}

// The option named at `at` in `line`: "--" and the letters and dashes after it.
std::string OptionAt(const std::string& line, std::size_t at) {
    std::size_t end = at + 2;
    while (end < line.size() &&
           (std::islower(static_cast<unsigned char>(line[end])) || line[end] == '-'))
        ++end;
    return line.substr(at, end - at);
}

// Roff escapes its minus signs: "\-\-frames" is "--frames".
std::string Unescaped(std::string text) {
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    return text;
}

TEST(ManualPages, EveryDriverOptionIsInTheReadmeTheHelpAndTheManPage) {
    std::set<std::string> readme, man;
    for (const std::string& row : LinesStartingWith(ReadSource("README.md"), "| `--"))
        readme.insert(OptionAt(row, 3));
    const std::string page = Unescaped(ReadSource("packaging/quorvel-sim.6"));
    for (const std::string& line : LinesStartingWith(page, ".B --")) man.insert(OptionAt(line, 3));
    for (const std::string& line : LinesStartingWith(page, ".BI --")) man.insert(OptionAt(line, 4));
    std::set<std::string> help;
    for (int i = 0; i < kSimOptionHelpCount; ++i) help.insert(kSimOptionHelp[i].name);
    EXPECT_GT(readme.size(), 20u) << "the README's table was not found";
    EXPECT_EQ(readme, help) << "README table and --help differ";
    EXPECT_EQ(readme, man) << "README table and man page differ";
    const std::string usage = SimUsage();
    for (int i = 0; i < kSimOptionHelpCount; ++i) {
        const SimOptionHelp& o = kSimOptionHelp[i];
        EXPECT_NE(usage.find(o.name), std::string::npos) << o.name;
        // The parser knows it: given a value when it takes one, it never
        // answers "unknown argument".
        const std::string value = *o.value ? "1" : "";
        const char* argv[] = {"quorvel-sim", o.name, value.c_str()};
        SimOptions options;
        std::string error;
        ParseSimArgs(*o.value ? 3 : 2, argv, &options, &error);
        EXPECT_EQ(error.find("unknown argument"), std::string::npos) << o.name << ": " << error;
    }
}

TEST(ManualPages, TheGamesPageNamesEverySettingEveryKeyAndItsFiles) {
    const std::string man = Unescaped(ReadSource("packaging/quorvel.6"));
    // A setting is named on a .B or .BR line of its own section.
    std::set<std::string> named;
    std::vector<std::string> lines = LinesStartingWith(man, ".B ");
    for (const std::string& line : LinesStartingWith(man, ".BR ")) lines.push_back(line);
    for (const std::string& line : lines) {
        std::string word;
        for (char c : line + " ") {
            if (std::islower(static_cast<unsigned char>(c)) ||
                std::isdigit(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
            } else if (!word.empty()) {
                named.insert(word);
                word.clear();
            }
        }
    }
    for (const SettingRow& row : kSettingRows) EXPECT_TRUE(named.count(row.key)) << row.key;
    for (const ButtonSettingRow& row : kButtonSettingRows)
        EXPECT_TRUE(named.count(row.key)) << row.key;
    // Every key of the README's controls table.
    const std::string readme = ReadSource("README.md");
    const std::size_t controls = readme.find("## Controls");
    const std::size_t end = readme.find("\n\n", readme.find("|---|", controls));
    const std::string table = readme.substr(controls, end - controls);
    for (const char* key : {"Z", "X", "Escape", "Alt+Enter", "F11", "Shift", "Start"}) {
        ASSERT_NE(table.find(key), std::string::npos) << key << " left the README's table";
        EXPECT_NE(man.find(key), std::string::npos) << key;
    }
    for (const char* file : {"settings.ini", "scores", "practice", "replays/", "Log.txt",
                             "EXIT STATUS", "--help", "--version", "QUORVEL_READY_FD"})
        EXPECT_NE(man.find(file), std::string::npos) << file;
}

}  // namespace
