#include "ui/shell/IDocumentDialogs.h"

#include <atomic>

namespace {
std::atomic<IDocumentDialogs*> registered{nullptr};
} // namespace

IDocumentDialogs* IDocumentDialogs::Get() {
    return registered.load();
}

void IDocumentDialogs::Set(IDocumentDialogs* value) {
    registered = value;
}
