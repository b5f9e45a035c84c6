#pragma once
// The popups and message boxes of the menu views for their tests: each call is written to
// the log ("message 297 type 4", "oldmap", "countries", "favourites", "recent",
// "rename <name>") and answered as the test says. Registered for as long as it lives.

#include "platform/crt/Utf8.h"
#include "ui/shell/ShellViewClasses.h"
#include "ui/views/IMenuViewDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace test_support {

class RecordingMenuDialogs : public IMenuViewDialogs, public IShellDialogs {
public:
    RecordingMenuDialogs() {
        IMenuViewDialogs::Set(this);
        IShellDialogs::Set(this);
    }
    ~RecordingMenuDialogs() override {
        IMenuViewDialogs::Set(nullptr);
        IShellDialogs::Set(nullptr);
    }
    RecordingMenuDialogs(const RecordingMenuDialogs&) = delete;
    RecordingMenuDialogs& operator=(const RecordingMenuDialogs&) = delete;

    void CancelAllDialogs() override {}
    INT_PTR MessageBox(CWnd*, UINT textId, UINT type) override {
        log.push_back("message " + std::to_string(textId) + " type " + std::to_string(type));
        return messageAnswer;
    }

    INT_PTR ShowOldMapNotice(CWnd*) override {
        log.push_back("oldmap");
        return oldMapAnswer;
    }

    INT_PTR ChooseCountry(CWnd*, const std::vector<PopupListItemPtr>& entries, int mode,
                          const std::wstring& preselected, PopupListItemPtr& chosen) override {
        log.push_back("countries");
        countryEntries = entries;
        matchMode = mode;
        preselect = preselected;
        for (const PopupListItemPtr& entry : entries)
            if (entry->m_text == pick) {
                chosen = entry;
                return IDOK;
            }
        return IDCANCEL;
    }

    INT_PTR ShowTargetList(CWnd*, const std::vector<PopupListItemPtr>& entries, bool favourites,
                           const TargetListHandlers& handlers, PopupListItemPtr& chosen) override {
        log.push_back(favourites ? "favourites" : "recent");
        listEntries = entries;
        return onList ? onList(entries, handlers, chosen) : IDCANCEL;
    }

    INT_PTR RenameFavourite(CWnd*, StoredTargetHandle& record) override {
        log.push_back("rename " + platform::WideToUtf8(record->label));
        return onRename ? onRename(record) : IDCANCEL;
    }

    // The shown texts of the last target list.
    std::vector<std::wstring> ListTexts() const {
        std::vector<std::wstring> texts;
        for (const PopupListItemPtr& entry : listEntries)
            texts.push_back(entry->m_text);
        return texts;
    }
    std::vector<std::wstring> CountryTexts() const {
        std::vector<std::wstring> texts;
        for (const PopupListItemPtr& entry : countryEntries)
            texts.push_back(entry->m_text);
        return texts;
    }

    std::vector<std::string> log;
    INT_PTR messageAnswer = IDOK;
    INT_PTR oldMapAnswer = IDYES;
    // The country choice chooses the entry showing this text (none: IDCANCEL).
    std::wstring pick;
    std::vector<PopupListItemPtr> countryEntries;
    int matchMode = 0;
    std::wstring preselect;
    std::vector<PopupListItemPtr> listEntries;
    std::function<INT_PTR(const std::vector<PopupListItemPtr>&, const TargetListHandlers&,
                          PopupListItemPtr&)>
        onList;
    std::function<INT_PTR(StoredTargetHandle&)> onRename;
};

} // namespace test_support
