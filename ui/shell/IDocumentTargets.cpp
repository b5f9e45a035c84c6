#include "ui/shell/IDocumentTargets.h"

#include "ui/shell/LibraryDocumentTargets.h"

#include <atomic>

namespace {
std::atomic<IDocumentTargets*> registered{nullptr};
} // namespace

IDocumentTargets* IDocumentTargets::Get() {
    IDocumentTargets* targets = registered.load();
    return targets != nullptr ? targets : &LibraryDocumentTargets::Instance();
}

void IDocumentTargets::Set(IDocumentTargets* value) {
    registered = value;
}
