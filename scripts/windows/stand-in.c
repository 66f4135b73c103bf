// A stand-in for anketa.exe, anketa-report.exe and anketa-report-window.exe,
// for trying the packaging without the Qt build. Built with NAME "anketa",
// "anketa-report" and "anketa-report-window" (the last with WINDOW defined).
// It answers --version, and otherwise records how it was started: the
// working directory, the arguments as Windows passes them (wide) and as the
// ANSI code page gives them to main's argv. The record goes, in UTF-8, to
// standard output and to C:\Users\Public\args-NAME.txt, and when "-o OUT"
// is given, as the report program is, to OUT\index.html as well. With WINDOW
// it then shows a window titled «Отчёт по анкетам», and Enter in it writes the
// record as the report window writes its report: into the login's Documents,
// «Отчёты по анкетам\FOLDER'S NAME YYYY-MM-DD\index.html».
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#ifndef NAME
#define NAME "anketa"
#endif

#define WIDE_(text) L##text
#define WIDE(text) WIDE_(text)

static char record[65536];

static void add(const char *what, const wchar_t *text)
{
    char utf8[4096];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
        strcpy(utf8, "?");
    strncat(record, what, sizeof record - strlen(record) - 1);
    strncat(record, utf8, sizeof record - strlen(record) - 1);
    strncat(record, "\n", sizeof record - strlen(record) - 1);
}

static int save(const wchar_t *path)
{
    FILE *file = _wfopen(path, L"wb");
    if (!file)
        return 0;
    fputs(record, file);
    return fclose(file) == 0;
}

#ifdef WINDOW
static int writeReport(const wchar_t *folder)
{
    wchar_t path[4 * MAX_PATH];
    if (FAILED(SHGetFolderPathW(NULL, CSIDL_PERSONAL, NULL, 0, path)))
        return 0;
    wcscat(path, L"\\Отчёты по анкетам");
    CreateDirectoryW(path, NULL);
    const wchar_t *name = wcsrchr(folder, L'\\');
    SYSTEMTIME now;
    GetLocalTime(&now);
    const size_t used = wcslen(path);
    _snwprintf(path + used, 4 * MAX_PATH - used - 16, L"\\%ls %04d-%02d-%02d", name ? name + 1 : folder, now.wYear,
        now.wMonth, now.wDay);
    CreateDirectoryW(path, NULL);
    wcscat(path, L"\\index.html");
    return save(path);
}

static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

static int showWindow(const wchar_t *folder)
{
    WNDCLASSW c = { 0 };
    c.lpfnWndProc = windowProc;
    c.hInstance = GetModuleHandleW(NULL);
    c.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    c.lpszClassName = L"stand-in";
    RegisterClassW(&c);
    if (!CreateWindowW(L"stand-in", L"Отчёт по анкетам", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
            CW_USEDEFAULT, 480, 240, NULL, NULL, c.hInstance, NULL))
        return 3;
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !writeReport(folder))
            return 3;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
#endif

int main(int argc, char **argv)
{
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count == 2 && wcscmp(wide[1], L"--version") == 0) {
        printf("%s 0.0 (stand-in)\n", NAME);
        return 0;
    }
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    add("cwd: ", cwd);
    for (int i = 1; i < count; ++i)
        add("arg: ", wide[i]);
    for (int i = 1; i < argc; ++i) {
        wchar_t back[2048];
        if (!MultiByteToWideChar(CP_ACP, 0, argv[i], -1, back, 2048))
            wcscpy(back, L"?");
        add("ansi: ", back);
    }
    fputs(record, stdout);
    fflush(stdout);

    if (!save(L"C:\\Users\\Public\\args-" WIDE(NAME) L".txt"))
        return 3;
    for (int i = 1; i + 1 < count; ++i) {
        if (wcscmp(wide[i], L"-o") == 0) {
            CreateDirectoryW(wide[i + 1], NULL);
            wchar_t path[MAX_PATH];
            if (wcslen(wide[i + 1]) + 12 > MAX_PATH)
                return 3;
            wcscpy(path, wide[i + 1]);
            wcscat(path, L"\\index.html");
            if (!save(path))
                return 3;
        }
    }
#ifdef WINDOW
    return showWindow(count > 1 ? wide[1] : cwd);
#else
    return 0;
#endif
}
