/*
 * Tells whether bytes are valid UTF-8, and converts CP932 text to UTF-8 through a table the caller
 * supplies. Cp932ToUtf8 looks up one byte or a pair at a time and hands the code point to
 * AppendUtf8. No state is kept between calls.
 */
#include "lettering/cp932.h"

#include <algorithm>

namespace lettering {
namespace {

// A binary search, so the table must be sorted by ascending code. The result points into the
// caller's table, or is null when the code is absent.
const Cp932Entry* Lookup(std::span<const Cp932Entry> table, unsigned code) {
    const auto it = std::lower_bound(table.begin(), table.end(), code,
                                     [](const Cp932Entry& e, unsigned c) { return e.code < c; });
    return it != table.end() && it->code == code ? &*it : nullptr;
}

}  // namespace

// Empty text counts as valid.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        int extra;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this length. It catches overlong forms: C0
            // 80 decodes to 0, below 0x80.
            extra = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so it must exceed extra; this keeps the loop below from
        // reading past the end.
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        // Keeps the payload of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 following bytes. E3 81
        // 82 becomes 3, then 0xC1, then 0x3042.
        unsigned code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Adds to the end of out and does not check the code: surrogates and values above 0x10FFFF are the
// caller's concern.
void AppendUtf8(char32_t code, std::string* out) {
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | code >> 6));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | code >> 12));
        out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | code >> 18));
        out->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void Cp932ToUtf8(std::span<const Cp932Entry> table, std::string_view text, std::string* out) {
    // Cleared before text is read, so text must not be a view of *out.
    out->clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        // The single byte is tried first, so a lead byte must have no entry of its own, or its
        // pairs would never be found.
        if (const Cp932Entry* single = Lookup(table, p[i])) {
            AppendUtf8(single->code_point, out);
            ++i;
            continue;
        }
        // The first byte is the high half: 82 A0 is looked up as 0x82A0. A last byte has no
        // partner and falls through to the question mark.
        const Cp932Entry* pair =
            i + 1 < text.size() ? Lookup(table, unsigned{p[i]} << 8 | p[i + 1]) : nullptr;
        if (pair) {
            AppendUtf8(pair->code_point, out);
            i += 2;
        } else {
            out->push_back('?');  // as the platform's conversion shows a byte that is no character
            // Only one byte is passed over, so the second byte of an unknown pair is tried again
            // by itself.
            ++i;
        }
    }
}

}  // namespace lettering
