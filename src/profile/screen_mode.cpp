#include "profile/screen_mode.h"

#include "platform/platform.h"
#include "profile/setting_rows.h"

namespace {

// The windowed mode Alt+Enter returns to from full screen.
int g_last_window_mode = SCREEN_WINDOW;
// The screen mode asked for that was last said not to fit the desktop; -1 none.
int g_screen_cut_logged = -1;

int FittedScreen(int screen) {
    const int fitting = FittingScreenMode(screen);
    if (fitting != screen && g_screen_cut_logged != screen) {
        const SettingRow& row = kSettingRows[SETTING_SCREEN];
        WriteLog("screen = %s does not fit the desktop; the window is %s instead\n",
                 ChoiceWord(row, screen), ChoiceWord(row, fitting));
    }
    g_screen_cut_logged = fitting != screen ? screen : -1;
    return fitting;
}

}  // namespace

void ApplyScreenSetting(int& screen) {
    const int fitted = FittedScreen(screen);
    if (GetScreenMode() != fitted && SetScreenMode(fitted) != 0) {
        WriteLog("the screen mode could not be changed; staying in the window\n");
        screen = GetScreenMode();
    }
    if (screen != SCREEN_FULL) g_last_window_mode = screen;
}

int SwitchedScreenMode(int screen) {
    return screen == SCREEN_FULL ? g_last_window_mode : SCREEN_FULL;
}

void ForgetScreenCut() {
    g_screen_cut_logged = -1;
}
