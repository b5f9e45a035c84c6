#include "addressindex/detail/ModuleRef.h"

#include "addressindex/StreetIndexModule.h"

#include <utility>

ModuleRef::ModuleRef(StreetIndexModule* module)
    : module_(module), rep_(module != nullptr ? module->CountRecord() : nullptr) {
    if (rep_ != nullptr) {
        vexo::MTModel::Increment(rep_->count);
    }
}

ModuleRef::ModuleRef(const ModuleRef& other) : ModuleRef(other.module_) {}

ModuleRef& ModuleRef::operator=(const ModuleRef& other) {
    if (this != &other) {
        ModuleRef copy(other);
        std::swap(module_, copy.module_);
        std::swap(rep_, copy.rep_);
    }
    return *this;
}

ModuleRef::~ModuleRef() {
    // Adopted by a counted pointer that drops it: the last release destroys the module.
    StreetIndexPtr adopted = StreetIndexPtr::FromRep(rep_);
}
