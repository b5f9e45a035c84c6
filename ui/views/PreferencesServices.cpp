/*
 * Maps layout file names to functions that make settings panels, and holds the unowned, atomic
 * pointer to the registered object. The map itself has no lock, so Register must not overlap
 * CreatePanel on another thread.
 */
#include "ui/views/PreferencesServices.h"

#include "ui/views/CSettingsPanel.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<PreferencesServices*> registered{nullptr};

} // namespace

void PreferencesServices::Register(const std::wstring& layoutFile, PanelMaker maker) {
    makers_[layoutFile] = std::move(maker);
}

std::unique_ptr<CSettingsPanel> PreferencesServices::CreatePanel(const std::wstring& layoutFile,
                                                                 ISettingsPanelOwner* owner,
                                                                 CStrVanDoc& document) const {
    const auto found = makers_.find(layoutFile);
    // An empty maker counts as none, since calling an empty std::function would throw.
    if (found == makers_.end() || !found->second)
        return nullptr;
    return found->second(owner, document);
}

PreferencesServices* PreferencesServices::Get() {
    return registered.load();
}

void PreferencesServices::Set(PreferencesServices* services) {
    registered.store(services);
}
