#include "enemy/schedule.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/platform.h"

EnemyOrder enemy_order[ENEMY_ORDER_MAX];

namespace {

// Columns 3, 4 and 5 (x, y, speed) are reals; every other column is an int.
bool IsRealColumn(int column) {
    return column >= 3 && column <= 5;
}

// The standard conversions: leading blanks skipped, digits taken up to the
// first character that does not fit, no digits gives 0. Values beyond the
// range of an int are held at its limits, and a real that is not finite
// ("nan", "inf", an overflow) reads as 0, so a stray word in the file can
// never put an enemy at a position no bounds test can catch.
int ToInt(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double ToReal(const char* text) {
    const double value = std::strtod(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// Reads and throws away bytes up to and including the next line feed; false
// when the file ends first.
bool SkipLine(int file) {
    for (;;) {
        const int c = ReadDataByte(file);
        if (c == -1) return false;
        if (c == '\n') return true;
    }
}

}  // namespace

bool ReadOrderField(int file, char* field) {
    int length = 0;
    for (;;) {
        const int c = ReadDataByte(file);
        if (c == -1) {
            field[length] = '\0';
            return false;
        }
        if (c == '/') {
            // A comment runs to the end of its line; what the field held before
            // it is dropped and the same column starts again on the next line.
            length = 0;
            if (!SkipLine(file)) {
                field[0] = '\0';
                return false;
            }
            continue;
        }
        if (c == ',' || c == '\n') break;
        field[length++] = static_cast<char>(c);
        if (length == ENEMY_ORDER_FIELD_MAX) break;
    }
    field[length] = '\0';
    return true;
}

void StoreOrderColumn(EnemyOrder& row, int column, const char* text) {
    if (IsRealColumn(column)) {
        const double value = ToReal(text);
        if (column == 3) row.x = value;
        if (column == 4) row.y = value;
        if (column == 5) row.speed = value;
        return;
    }
    const int value = ToInt(text);
    // clang-format off
    switch (column) {
        case 0: row.at_frame = value; break;
        case 1: row.pattern = value; break;
        case 2: row.kind = value; break;
        case 6: row.shot_frame = value; break;
        case 7: row.shot_pattern = value; break;
        case 8: row.bullet_colour = value; break;
        case 9: row.hp = value; break;
        case 10: row.bullet_kind = value; break;
        case 11: row.wait = value; break;
        default:
            if (column >= 12 && column < 12 + ENEMY_DROP_COUNT) row.drop[column - 12] = value;
            break;
    }
    // clang-format on
}

void LoadEnemyOrders() {
    const int file = OpenDataFile(SCHEDULE_PATH);
    if (file == 0) {
        WriteLog("%s: %s; no enemies come\n", SCHEDULE_PATH, DataFileOpenFailure());
        return;
    }
    // The first two lines are the header, whatever they hold.
    for (int line = 0; line < ENEMY_ORDER_HEADER_LINES; ++line) {
        if (!SkipLine(file)) {
            CloseDataFile(file);
            return;
        }
    }
    char field[ENEMY_ORDER_FIELD_MAX + 1];
    // Rows past the 500th have nowhere to go: loading stops there and the rest
    // of the file is ignored.
    for (int r = 0; r < ENEMY_ORDER_MAX; ++r) {
        for (int c = 0; c < ENEMY_ORDER_COLUMNS; ++c) {
            // The field cut by the end of the file is not stored; the columns
            // of this row read so far stay.
            if (!ReadOrderField(file, field)) {
                CloseDataFile(file);
                return;
            }
            StoreOrderColumn(enemy_order[r], c, field);
        }
    }
    CloseDataFile(file);
}
