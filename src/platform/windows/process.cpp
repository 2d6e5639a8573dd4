// The process on Windows: the close events it takes (Ctrl+C, the console
// closed, the player logging off, the system shutting down), its id, the
// folder its program file is in, and the C library's words for an error.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/system.h"
#include "platform/windows/wide.h"

namespace {

std::atomic<bool> g_signalled{false};

// Runs on a thread of the system's own. For the console's close, log-off
// and shut-down, Windows ends the process once the handler returns: it
// waits (up to the system's limit, 5 s for a console closed) for the game
// to end its frame and flush its files, as a SIGTERM lets it on Linux.
BOOL WINAPI OnCloseEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            g_signalled = true;
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            g_signalled = true;
            ::Sleep(4000);
            return TRUE;
        default:
            return FALSE;
    }
}

// quorvel.exe is a GUI program, which Windows starts with no standard
// streams: started from a console (its --help, --version, or the line that
// says there is no display), it writes to that console. Streams handed to it
// (a pipe, a file, Wine's terminal) are kept.
void UseParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
}

}  // namespace

namespace os {

// The first thing main does: the console's streams are set up here too.
void CatchCloseSignals() {
    static const bool added = [] {
        UseParentConsole();
        return SetConsoleCtrlHandler(OnCloseEvent, TRUE) != 0;
    }();
    (void)added;
}

bool CloseSignalled() {
    return g_signalled;
}

void ForgetCloseSignal() {
    g_signalled = false;
}

long ProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

std::string ErrorText(int error) {
    char buffer[128] = {};
    strerror_s(buffer, sizeof buffer, error);
    return buffer;
}

// The program file's own folder, in forward slashes as every path the game makes.
std::string ProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    std::string utf8 = winglue::Utf8(path.c_str());
    for (char& c : utf8) {
        if (c == '\\') c = '/';
    }
    const std::size_t slash = utf8.rfind('/');
    return slash == std::string::npos ? std::string() : utf8.substr(0, slash + 1);
}

// Windows has no pipe handed down by number: whoever starts the game there
// watches its log instead.
void AnnounceReadyOnce() {}

}  // namespace os
