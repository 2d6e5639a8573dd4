// PRACTICE on the title: choose where the practice game begins, or one boss
// phase alone, shown with its history.
#pragma once

// Stage beginning, boss first, boss second, then the six phases alone.
constexpr int PRACTICE_MENU_ITEMS = 9;

extern int practice_cursor;  // 0-8, the GameStart of the line

void OpenPracticeMenu();
// One frame of the menu, in place of the title menu while it is open.
void PracticeMenu();
