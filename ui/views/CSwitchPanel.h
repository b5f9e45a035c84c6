#pragma once
// The settings panels whose rows each switch one boolean of a preference section: a click
// flips the field in the working copy, Apply hands the copy to the document's section.
// A panel is its table of rows; the row's label is on the left, the value text on the
// right.

#include "ui/controls/CSplitButton.h"
#include "ui/views/CSettingsPanel.h"

#include <memory>
#include <utility>
#include <vector>

template <class Section> class CSwitchPanel : public CSettingsPanel {
public:
    struct Row {
        const wchar_t* name; // the layout section
        UINT id;
        UINT label;
        bool Section::*field;
        // The language texts of the value when the field is true and when it is false, or
        // fixed texts instead when these are given.
        UINT onText = 0;
        UINT offText = 0;
        const wchar_t* onLiteral = nullptr;
        const wchar_t* offLiteral = nullptr;
    };

    CSwitchPanel(const std::wstring& layoutFile, ISettingsPanelOwner* owner, Section* document,
                 UINT titleId, std::vector<Row> rows)
        : CSettingsPanel(layoutFile, owner), document_(document), titleId_(titleId),
          table_(std::move(rows)) {
        for (const Row& row : table_)
            buttons_.push_back(std::make_unique<CSplitButton>(row.name));
        copy_.Assign(*document_);
    }

    ~CSwitchPanel() override { DestroyControls(); }

    void CreateControls() override {
        for (std::size_t i = 0; i < table_.size(); ++i)
            CreateRow(*buttons_[i], table_[i].id);
    }

    // Any other id reports a change too; applying it writes nothing.
    void OnCommand(UINT id) override {
        for (const Row& row : table_)
            if (row.id == id)
                copy_.*row.field = !(copy_.*row.field);
        ReportChange();
    }

    void Apply() override { ApplyCopy(*document_, copy_); }
    void Discard() override { copy_.Assign(*document_); }
    void Reload() override { copy_.Assign(*document_); }

    void SetResourceModule(HINSTANCE module) override {
        resourceModule_ = module;
        title_ = LoadText(titleId_);
    }

    std::wstring GetFirstRowName() override { return table_.front().name; }
    std::wstring GetLastRowName() override { return table_.back().name; }

    void RefreshRows() override {
        title_ = LoadText(titleId_);
        for (std::size_t i = 0; i < table_.size(); ++i) {
            const Row& row = table_[i];
            const bool on = copy_.*row.field;
            const wchar_t* literal = on ? row.onLiteral : row.offLiteral;
            buttons_[i]->SetLabel(LoadText(row.label));
            buttons_[i]->SetValue(literal != nullptr
                                      ? std::wstring(literal)
                                      : LoadText(on ? row.onText : row.offText, kValueRoom));
        }
    }

    const PreferenceSection* GetEditedSection() const override { return document_; }

    const Section& GetCopy() const { return copy_; }
    CSplitButton* GetRow(const std::wstring& name) const {
        for (const auto& button : buttons_)
            if (button->GetName() == name)
                return button.get();
        return nullptr;
    }

private:
    Section* document_;
    Section copy_;
    UINT titleId_;
    std::vector<Row> table_;
    std::vector<std::unique_ptr<CSplitButton>> buttons_;
};
