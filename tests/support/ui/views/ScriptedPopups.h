#pragma once
// The address view's popups for the view tests: each answers in turn as the test scripted
// it (a popup beyond the script is cancelled) and is logged with its entries as the real
// popup would show them. And the language library the views read their texts from.

#include "ui/controls/IShellServices.h"
#include "ui/views/IAdressViewDialogs.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

class ScriptedPopups : public IAdressViewDialogs {
public:
    using Choice = std::function<PopupListItemPtr(const std::vector<PopupListItemPtr>&)>;
    ScriptedPopups() { IAdressViewDialogs::Set(this); }
    ~ScriptedPopups() override { IAdressViewDialogs::Set(nullptr); }

    void Answer(INT_PTR result, Choice choose) { answers_.push_back({result, std::move(choose)}); }
    // OK with the entry of this text.
    void Pick(const std::wstring& text) {
        Answer(IDOK, [text](const std::vector<PopupListItemPtr>& entries) {
            for (const PopupListItemPtr& entry : entries)
                if (entry->m_text == text)
                    return entry;
            return PopupListItemPtr();
        });
    }
    void Reset() {
        answers_.clear();
        shown.clear();
    }
    void Give(PopupListItemPtr entry) {
        Answer(IDOK, [entry](const std::vector<PopupListItemPtr>&) { return entry; });
    }

    INT_PTR Search(CWnd*, TargetImpl* target, int mode, PopupListItemPtr& chosen) override {
        shown.push_back(L"search " + std::to_wstring(mode));
        searchTargets.push_back(target);
        return Next({}, chosen);
    }
    INT_PTR ChooseEntry(CWnd*, const std::vector<PopupListItemPtr>& entries,
                        const ListOptions& options, PopupListItemPtr& chosen) override {
        std::vector<PopupListItemPtr> list = entries;
        // As the popup shows them.
        if (options.removeDuplicates)
            list.erase(std::unique(list.begin(), list.end(),
                                   [](const PopupListItemPtr& a, const PopupListItemPtr& b) {
                                       return a->m_text == b->m_text;
                                   }),
                       list.end());
        if (options.sort)
            std::stable_sort(
                list.begin(), list.end(),
                [](const PopupListItemPtr& a, const PopupListItemPtr& b) { return a->Less(*b); });
        std::wstring line = L"list match " + std::to_wstring(options.matchMode) + L" keys " +
                            std::to_wstring(options.keyboardMode) + L" at '" + options.preselect +
                            L"':";
        for (const PopupListItemPtr& entry : list)
            line +=
                L" [" + entry->m_text + L"|" + entry->m_text2 + L"|" + entry->m_valueText + L"]";
        shown.push_back(line);
        return Next(list, chosen);
    }

    std::vector<std::wstring> shown;
    std::vector<TargetImpl*> searchTargets;

private:
    INT_PTR Next(const std::vector<PopupListItemPtr>& entries, PopupListItemPtr& chosen) {
        if (answers_.empty())
            return IDCANCEL;
        const auto answer = std::move(answers_.front());
        answers_.pop_front();
        chosen = answer.choose ? answer.choose(entries) : PopupListItemPtr();
        return answer.result;
    }
    struct Scripted {
        INT_PTR result;
        Choice choose;
    };
    std::deque<Scripted> answers_;
};

// The language library of the views' texts while it lives (set after the document, which
// registers itself as the shell's services).
class LanguageShell : public IShellServices {
public:
    explicit LanguageShell(HINSTANCE texts) : texts_(texts), previous_(IShellServices::Get()) {
        IShellServices::Set(this);
    }
    ~LanguageShell() override { IShellServices::Set(previous_); }
    void RestartDemoTimer() override {}
    HINSTANCE GetLanguageModule() override { return texts_; }

private:
    HINSTANCE texts_;
    IShellServices* previous_;
};

} // namespace test_support
