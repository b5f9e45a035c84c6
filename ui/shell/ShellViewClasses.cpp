/*
 * Holds the process-wide registry of view classes, indexed by view kind, and the one registered
 * dialogs object.
 */
#include "ui/shell/ShellViewClasses.h"

#include <array>
#include <cstddef>

namespace {
// Both start as constants, before dynamic initialisation, so a registration made from a static
// constructor is not overwritten.
std::array<CRuntimeClass*, static_cast<std::size_t>(ShellView::Count)> classes{};
IShellDialogs* shellDialogs = nullptr;
} // namespace

IShellDialogs* IShellDialogs::Get() {
    return shellDialogs;
}

void IShellDialogs::Set(IShellDialogs* dialogs) {
    shellDialogs = dialogs;
}

void ShellViewClasses::Register(ShellView view, CRuntimeClass* runtimeClass) {
    // Count is the array's size, not a view.
    if (view < ShellView::Count)
        classes[static_cast<std::size_t>(view)] = runtimeClass;
}

CRuntimeClass* ShellViewClasses::Get(ShellView view) {
    return view < ShellView::Count ? classes[static_cast<std::size_t>(view)] : nullptr;
}
