/*
 * Formats the kept results as column-aligned text and draws one per menu line, or a single notice
 * when there are none.
 */
#include "ui/scores_page.h"

#include <cstdio>

#include "ui/list_menu.h"

namespace {

constexpr int LINE_SIZE = 96;

}  // namespace

void FormatScoreLine(int index, bool has_replay, char* out, int size) {
    const HighScore& e = high_scores[index];
    // An empty name prints as a dash padded to 8 characters, so the score column stays aligned;
    // text too long for `size` is cut short.
    std::snprintf(out, static_cast<std::size_t>(size), "%2d  %-8s %10lld  %c  %-11s  %s%s",
                  index + 1, e.name[0] != '\0' ? e.name : "-", e.score, e.rank,
                  e.cleared ? "cleared" : "not cleared", e.date, has_replay ? "  replay" : "");
}

void DrawScoresPage(const bool has_replay[HIGH_SCORE_COUNT]) {
    DrawMenuPanel("SCORES", "Left/Right: the replays. \"replay\": its game is saved in REPLAY.");
    char line[LINE_SIZE];
    for (int i = 0; i < high_score_count; ++i) {
        FormatScoreLine(i, has_replay[i], line, sizeof line);
        DrawMenuLine(i, false, line);
    }
    if (high_score_count == 0) DrawMenuLine(0, false, "No game has been kept yet.");
}
