/*
 * Turns trace text into records of named fields and compares two such traces. ReadTraceFile loads
 * a file and hands it to ParseTrace, which splits it into lines and gives those that open with '{'
 * to TraceRecord::Parse. That runs a LineParser over the line and collects its callbacks as fields
 * in line order. Getters look fields up through Find, or through Need where absence must fail the
 * running test. Failures are non-fatal, so a getter still returns a fallback and the test carries
 * on.
 */
#include "trace_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A reader over one line: objects become dotted names, lists of numbers and
// single values become fields.
class LineParser {
public:
    // Keeps a reference, not a copy, so the string must outlive the parser; Parse's `line` does.
    explicit LineParser(const std::string& s) : s_(s) {}

    // Calls `add` once per value, in line order, and recurses for nested objects: "x" inside
    // "player" is added as "player.x". An empty nested object adds nothing. Fields found before an
    // error have already been passed to `add`.
    template <typename Add>
    bool Object(const std::string& prefix, Add&& add) {
        if (!Eat('{')) return Fail("'{' expected");
        if (Eat('}')) return true;
        do {
            std::string key;
            if (!String(&key)) return false;
            if (!Eat(':')) return Fail("':' expected after \"" + key + "\"");
            const std::string name = prefix.empty() ? key : prefix + "." + key;
            Space();
            if (Peek() == '{') {
                if (!Object(name, add)) return false;
            } else if (!Value(name, add)) {
                return false;
            }
        } while (Eat(','));
        return Eat('}') || Fail("',' or '}' expected");
    }
    bool AtEnd() {
        Space();
        return i_ == s_.size();
    }
    const std::string& Error() const { return error_; }

private:
    // Reads one number, string or list and passes on its source text along with the parsed
    // numbers. A string passes no numbers, which is how the numeric getters tell it from a number.
    template <typename Add>
    bool Value(const std::string& name, Add&& add) {
        Space();
        // Taken after the blanks are skipped, so the text starts at the value itself; a string's
        // text keeps its quotes.
        const std::size_t from = i_;
        std::vector<double> values;
        bool is_list = false;
        if (Eat('[')) {
            is_list = true;
            if (!Eat(']')) {
                do {
                    double v = 0;
                    if (!Number(&v)) return false;
                    values.push_back(v);
                } while (Eat(','));
                if (!Eat(']')) return Fail("',' or ']' expected in \"" + name + "\"");
            }
        } else if (Peek() == '"') {
            std::string ignored;
            if (!String(&ignored)) return false;
        } else {
            double v = 0;
            if (!Number(&v)) return false;
            values.push_back(v);
        }
        add(name, s_.substr(from, i_ - from), is_list, values);
        return true;
    }
    bool Number(double* out) {
        Space();
        const char* begin = s_.c_str() + i_;
        char* end = nullptr;
        *out = std::strtod(begin, &end);
        // strtod leaves `end` at `begin` when it can convert nothing. Columns count from 1: in
        // {"pass":} the '}' has index 8 and is reported as column 9.
        if (end == begin) return Fail("number expected at column " + std::to_string(i_ + 1));
        i_ += static_cast<std::size_t>(end - begin);
        return true;
    }
    bool String(std::string* out) {
        Space();
        if (!Eat('"')) return Fail("'\"' expected at column " + std::to_string(i_ + 1));
        while (i_ < s_.size() && s_[i_] != '"') {
            // Drops the backslash and takes the next character as it stands, so an escaped quote
            // does not end the string.
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
            out->push_back(s_[i_++]);
        }
        return Eat('"') || Fail("unterminated string");
    }
    // '\r' counts as a blank, so a line from a file with CRLF endings still passes AtEnd.
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool Eat(char c) {
        Space();
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    // Returns false so that callers can report and leave in one statement.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }

    const std::string& s_;
    std::size_t i_ = 0;
    std::string error_;
};

// Uses the record's own "pass" text if it has one, else its position in the trace, counted from 0.
std::string PassName(const TraceRecord& r, std::size_t index) {
    return "pass " + (r.Has("pass") ? r.Text("pass") : std::to_string(index));
}

}  // namespace

bool TraceRecord::Parse(const std::string& line, TraceRecord* out, std::string* error) {
    // Filled locally and moved into `out` only on success, so a failed parse leaves the caller's
    // record as it was.
    TraceRecord r;
    r.line_ = line;
    LineParser parser(line);
    const bool ok = parser.Object("", [&r](const std::string& name, const std::string& text,
                                           bool is_list, const std::vector<double>& values) {
        r.fields_.push_back(Field{name, text, is_list, values});
    });
    // Object stops at its closing brace, so anything but blanks after it has to be caught here.
    if (!ok || !parser.AtEnd()) {
        if (error) *error = ok ? "text after the closing '}'" : parser.Error();
        return false;
    }
    *out = std::move(r);
    return true;
}

const TraceRecord::Field* TraceRecord::Find(const std::string& name) const {
    // If a name occurs twice on the line, the first one is found.
    for (const Field& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const TraceRecord::Field* TraceRecord::Need(const std::string& name) const {
    const Field* f = Find(name);
    if (!f) ADD_FAILURE() << "no field \"" << name << "\" in trace line " << line_;
    return f;
}

bool TraceRecord::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

long long TraceRecord::Int(const std::string& name) const {
    const Field* f = Need(name);
    if (!f) return 0;
    // The size check turns away strings, which hold no numbers; is_list turns away even a list of
    // one number.
    if (f->is_list || f->values.size() != 1 || f->values[0] != std::floor(f->values[0])) {
        ADD_FAILURE() << "\"" << name << "\" is " << f->text << ", not a whole number";
        return 0;
    }
    return static_cast<long long>(f->values[0]);
}

double TraceRecord::Double(const std::string& name) const {
    const Field* f = Need(name);
    if (!f) return 0.0;
    if (f->is_list || f->values.size() != 1) {
        ADD_FAILURE() << "\"" << name << "\" is " << f->text << ", not a number";
        return 0.0;
    }
    return f->values[0];
}

std::vector<double> TraceRecord::List(const std::string& name) const {
    const Field* f = Need(name);
    if (!f) return {};
    if (!f->is_list) {
        ADD_FAILURE() << "\"" << name << "\" is " << f->text << ", not a list";
        return {};
    }
    return f->values;
}

bool TraceRecord::ListHas(const std::string& name, double value) const {
    const std::vector<double> values = List(name);
    // Compares exactly, without a tolerance. A missing or non-list field fails the test in List
    // and gives false here.
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string TraceRecord::Text(const std::string& name) const {
    // Uses Find, not Need, so asking for a missing field does not fail the test.
    const Field* f = Find(name);
    return f ? f->text : std::string();
}

std::vector<std::string> TraceRecord::Names() const {
    std::vector<std::string> names;
    for (const Field& f : fields_) names.push_back(f.name);
    return names;
}

Trace ParseTrace(const std::string& text) {
    Trace trace;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts skipped lines too, so the number in a failure message is the line's place in the
        // text.
        ++number;
        // Looks at position 0 only, so a line with blanks before its '{' is skipped as well.
        if (line.rfind('{', 0) != 0) continue;
        TraceRecord r;
        std::string error;
        if (TraceRecord::Parse(line, &r, &error)) {
            trace.push_back(std::move(r));
        } else {
            ADD_FAILURE() << "trace line " << number << ": " << error << ": " << line;
        }
    }
    return trace;
}

Trace ReadTraceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no trace at " << path;
        return {};
    }
    std::stringstream s;
    // An empty file adds nothing to the stream and gives an empty trace without a failure.
    s << in.rdbuf();
    return ParseTrace(s.str());
}

std::string FirstDifference(const Trace& expected, const Trace& actual,
                            const std::vector<std::string>& ignore) {
    auto ignored = [&ignore](const std::string& name) {
        return std::find(ignore.begin(), ignore.end(), name) != ignore.end();
    };
    // Records are paired by position, not by their "pass" value; lengths are compared only once
    // the shared part agrees.
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        const TraceRecord& want = expected[i];
        const TraceRecord& got = actual[i];
        for (const std::string& name : want.Names()) {
            if (ignored(name)) continue;
            if (!got.Has(name)) return PassName(want, i) + ": " + name + " missing";
            // Compares the text as written, so 1.0 and 1.00 differ. The order of the fields within
            // a line does not matter.
            if (got.Text(name) != want.Text(name)) {
                return PassName(want, i) + ": " + name + " " + got.Text(name) + " against " +
                       want.Text(name);
            }
        }
        // The loop above walks only the expected names, so fields found only in `actual` need this
        // second walk.
        for (const std::string& name : got.Names()) {
            if (!ignored(name) && !want.Has(name)) return PassName(got, i) + ": " + name + " extra";
        }
    }
    if (expected.size() != actual.size()) {
        return std::to_string(actual.size()) + " passes against " +
               std::to_string(expected.size()) + ", the same up to pass " + std::to_string(common);
    }
    return "";
}
