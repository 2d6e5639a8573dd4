// PRACTICE on the title: choose where the practice game begins.
#pragma once

constexpr int PRACTICE_MENU_ITEMS = 3;  // stage beginning, boss first, boss second

extern int practice_cursor;  // 0-2

void OpenPracticeMenu();
// One frame of the menu, in place of the title menu while it is open.
void PracticeMenu();
