#include "platform/resources/DialogTemplates.h"

#include "platform/crt/Utf8.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

std::mutex lock;
std::map<HINSTANCE, std::map<UINT, DialogTemplate>>& Templates() {
    static std::map<HINSTANCE, std::map<UINT, DialogTemplate>> templates;
    return templates;
}

// Reads the next word of the line: a number, a name or a quoted text.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    bool Word(std::string& word) {
        Skip();
        if (at_ >= line_.size() || line_[at_] == '"')
            return false;
        const std::size_t start = at_;
        while (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t')
            ++at_;
        word = line_.substr(start, at_ - start);
        return true;
    }

    bool Number(long& value) {
        std::string word;
        if (!Word(word))
            return false;
        char* end = nullptr;
        value = std::strtol(word.c_str(), &end, 0);
        return end != nullptr && *end == 0 && value >= 0 && value <= 0xFFFFFFFFL;
    }

    bool Text(std::wstring& text) {
        Skip();
        if (at_ >= line_.size() || line_[at_] != '"')
            return false;
        std::string bytes;
        for (++at_; at_ < line_.size(); ++at_) {
            const char c = line_[at_];
            if (c == '"') {
                ++at_;
                text = Utf8ToWide(bytes);
                return true;
            }
            if (c == '\\' && at_ + 1 < line_.size())
                ++at_;
            bytes += line_[at_];
        }
        return false; // the closing quote is missing
    }

    bool AtEnd() {
        Skip();
        return at_ >= line_.size();
    }

private:
    void Skip() {
        while (at_ < line_.size() &&
               (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r'))
            ++at_;
    }

    const std::string& line_;
    std::size_t at_ = 0;
};

bool ReadDialog(LineReader& reader, DialogTemplate& dialog) {
    long id = 0, width = 0, height = 0;
    if (!reader.Number(id) || !reader.Number(width) || !reader.Number(height) ||
        !reader.Text(dialog.caption) || !reader.AtEnd())
        return false;
    dialog.id = static_cast<UINT>(id);
    dialog.width = static_cast<int>(width);
    dialog.height = static_cast<int>(height);
    return width <= 0x7FFF && height <= 0x7FFF;
}

bool ReadControl(LineReader& reader, DialogItemTemplate& item) {
    long id = 0, x = 0, y = 0, width = 0, height = 0, style = 0;
    std::string className;
    if (!reader.Number(id) || !reader.Word(className) || !reader.Number(x) || !reader.Number(y) ||
        !reader.Number(width) || !reader.Number(height) || !reader.Number(style) ||
        !reader.Text(item.text) || !reader.AtEnd())
        return false;
    for (const long value : {x, y, width, height}) {
        if (value > 0x7FFF)
            return false;
    }
    item.id = static_cast<UINT>(id);
    item.className = Utf8ToWide(className);
    item.rect = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                     static_cast<LONG>(y + height)};
    item.style = static_cast<DWORD>(style);
    return true;
}

} // namespace

RECT DialogUnitsToPixels(const RECT& units) {
    return RECT{units.left * kDialogBaseUnitX / 4, units.top * kDialogBaseUnitY / 8,
                units.right * kDialogBaseUnitX / 4, units.bottom * kDialogBaseUnitY / 8};
}

bool SetDialogTemplates(HINSTANCE module, const std::string& text) {
    std::map<UINT, DialogTemplate> parsed;
    DialogTemplate* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        LineReader reader(line);
        std::string kind;
        if (!reader.Word(kind))
            return false;
        if (kind == "dialog") {
            DialogTemplate dialog;
            if (!ReadDialog(reader, dialog))
                return false;
            current = &(parsed[dialog.id] = dialog);
        } else if (kind == "control" && current != nullptr) {
            DialogItemTemplate item;
            if (!ReadControl(reader, item))
                return false;
            current->items.push_back(item);
        } else {
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    Templates()[module] = std::move(parsed);
    return true;
}

bool LoadDialogTemplateFile(HINSTANCE module, const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    return SetDialogTemplates(module, text.str());
}

void RemoveDialogTemplates(HINSTANCE module) {
    std::lock_guard<std::mutex> guard(lock);
    Templates().erase(module);
}

std::optional<DialogTemplate> FindDialogTemplate(HINSTANCE module, UINT id) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = Templates().find(module);
    if (found == Templates().end())
        return std::nullopt;
    const auto dialog = found->second.find(id);
    if (dialog == found->second.end())
        return std::nullopt;
    return dialog->second;
}

} // namespace platform
