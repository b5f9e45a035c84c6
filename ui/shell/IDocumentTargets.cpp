#include "ui/shell/IDocumentTargets.h"

#include <atomic>

namespace {
std::atomic<IDocumentTargets*> registered{nullptr};
} // namespace

IDocumentTargets* IDocumentTargets::Get() {
    return registered.load();
}

void IDocumentTargets::Set(IDocumentTargets* value) {
    registered = value;
}
