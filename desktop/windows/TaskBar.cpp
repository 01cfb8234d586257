// SPDX-License-Identifier: MIT
#include "desktop/TaskBar.h"

#include <QWidget>

#include <windows.h>

namespace zirazez::desktop {

namespace {

// A window of the program's own that is never shown, to own the windows that go without a
// task-bar button. It stays for the whole run.
HWND hiddenOwner()
{
    static const HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                              nullptr, GetModuleHandleW(nullptr), nullptr);
    return owner;
}

} // namespace

void skipTaskBar(QWidget& window)
{
    // The shell gives a button to every top-level window that no window owns. A window owned
    // by a hidden one gets none, and keeps its ordinary title bar and its place among the
    // other windows, where a tool window (WS_EX_TOOLWINDOW) would get a small title bar. Qt
    // leaves an owner alone that is no window of its own.
    const HWND owner = hiddenOwner();
    if (owner == nullptr)
        return;
    const auto handle = reinterpret_cast<HWND>(window.winId());
    SetWindowLongPtrW(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

} // namespace zirazez::desktop
