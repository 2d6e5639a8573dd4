// quorvel-sim's trace, read back: one record per pass, every field by its
// dotted name ("stage_count", "player.x", "counts.bullets", "boss.phase",
// "se"), so a test asks for what it checks instead of searching the line.
#pragma once

#include <string>
#include <vector>

class TraceRecord {
public:
    // Reads one trace line; false with `error` set when it is not a JSON
    // object of numbers, strings, lists and nested objects.
    static bool Parse(const std::string& line, TraceRecord* out, std::string* error);

    bool Has(const std::string& name) const;
    // A whole-number field. A missing field or one with a fraction fails the
    // current test and answers 0.
    long long Int(const std::string& name) const;
    // A number field. A missing field fails the current test and answers 0.
    double Double(const std::string& name) const;
    // A list field ("se"). A missing field fails the current test and answers
    // an empty list.
    std::vector<double> List(const std::string& name) const;
    bool ListHas(const std::string& name, double value) const;
    // The field exactly as written on the line; empty when missing.
    std::string Text(const std::string& name) const;
    // Every field name in the order of the line (a list counts as one field).
    std::vector<std::string> Names() const;
    const std::string& Line() const { return line_; }

private:
    struct Field {
        std::string name;
        std::string text;  // as written
        bool is_list = false;
        std::vector<double> values;  // the number, or the list's numbers
    };
    const Field* Find(const std::string& name) const;
    const Field* Need(const std::string& name) const;

    std::string line_;
    std::vector<Field> fields_;
};

using Trace = std::vector<TraceRecord>;

// Every trace line of `text`: lines that open with '{'; other lines (the
// driver's summary) are passed over. A line that does not parse fails the
// current test and is left out.
Trace ParseTrace(const std::string& text);
// The trace file at `path`; a file that cannot be opened fails the current test.
Trace ReadTraceFile(const std::string& path);

// Where two traces first part, ignoring the fields named in `ignore` (the
// timings by default): "pass 412: boss.x 191.000 against 190.000", a note on
// the passes one trace has more of, or an empty string when they agree.
std::string FirstDifference(const Trace& expected, const Trace& actual,
                            const std::vector<std::string>& ignore = {"work_us"});
