// The About box: title, credits, version and high score; its Help button
// shows the keys and then the settings.
#include "win32/about.h"

#include "app/help_text.h"
#include "app/hiscore_text.h"
#include "game/state.h"
#include "win32/help_box.h"
#include "resources/resource.h"

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        char text[HIGH_SCORE_TEXT_SIZE];
        if (FormatHighScore(text, highScore))
            SetDlgItemTextA(dialog, IDC_ABOUT_HIGH_SCORE, text);
        return 1;
    }
    case WM_COMMAND:
        // The whole wParam: Esc (IDCANCEL) leaves the box open.
        if (wParam == IDOK) {
            EndDialog(dialog, 0);
            return 1;
        }
        if (wParam == IDC_ABOUT_HELP) {
            ShowHelpBox(dialog, KEYS_HELP, KEYS_HELP_CAPTION);
            ShowHelpBox(dialog, SETTINGS_HELP, SETTINGS_HELP_CAPTION);
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}
