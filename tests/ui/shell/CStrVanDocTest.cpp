// The document's language choice, its companion library and the favourites file.

#include "ui/shell/CStrVanDoc.h"

#include "platform/modules/Commod02Library.h"
#include "platform/user/MessageBox.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every test gets a new fixture object, so boxes_ starts empty and root_ starts as a separate
// device tree. Documents are built inside the tests and not here, because the constructor itself
// reads NavLib.ini, loads the libraries and shows the boxes, and its input files must be in place
// first.
class CStrVanDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records the text of a box and answers IDOK at once. The handler captures this, so
        // TearDown has to remove it before the fixture is destroyed.
        platform::SetMessageBoxHandler([this](LPCWSTR text, LPCWSTR, UINT) {
            boxes_.push_back(text);
            return IDOK;
        });
        // The call counts live outside the fixture. Without this reset the exact counts of 0 and 1
        // expected below would include calls from an earlier test.
        platform::ResetCommod02Calls();
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        // Undoes the missing export that one test sets, which would otherwise keep the library
        // from binding in the tests after it.
        platform::SetCommod02MissingExport(nullptr);
        platform::ResetCommod02Calls();
    }
    // Boxes other than the one about the language library, which this layer lacks.
    std::vector<std::wstring> OtherBoxes() const {
        // rfind with position 0 matches only at the start of the text, so a library box is dropped
        // whatever path follows the fixed words.
        std::vector<std::wstring> other;
        for (const std::wstring& box : boxes_)
            if (box.rfind(L"Could not load ressource DLL.", 0) != 0)
                other.push_back(box);
        return other;
    }

    TempDeviceRoot root_;
    std::vector<std::wstring> boxes_;
};

TEST_F(CStrVanDocTest, LanguageFromNavLibIni) {
    struct Case {
        const char* ini; // null: no file
        int index;
        const wchar_t* library;
        const wchar_t* name;
        bool warned;
    };
    // A missing file and a missing key both give index 2 silently, while the unknown index 99 also
    // falls back to 2 but warns. Indexes 26 and 6 stay as read although they share one library and
    // name.
    const Case cases[] = {
        {nullptr, 2, L"langGER.dll", L"German", false},
        {"[Properties]\r\nOther=1\r\n", 2, L"langGER.dll", L"German", false},
        {"[Properties]\r\nLanguage=26\r\n", 26, L"langDUT.dll", L"Dutch", false},
        {"[Properties]\r\nLanguage=6\r\n", 6, L"langDUT.dll", L"Dutch", false},
        {"[Properties]\r\nLanguage=99\r\n", 2, L"langGER.dll", L"German", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini != nullptr ? c.ini : "no file");
        // A new root for each case, so that no case reads the NavLib.ini written by the one
        // before.
        TempDeviceRoot root;
        if (c.ini != nullptr)
            root.WriteHostFile(L"\\Storage Card\\Ruvato\\NavLib.ini", c.ini);
        // The fixture outlives the loop, so boxes of the previous case have to go before the
        // constructor runs.
        boxes_.clear();
        auto document = std::make_unique<CStrVanDoc>();
        EXPECT_EQ(document->LanguageIndex(), c.index);
        EXPECT_EQ(document->LanguageLibrary(), c.library);
        EXPECT_EQ(document->LanguageName(), c.name);
        EXPECT_EQ(OtherBoxes(), c.warned ? std::vector<std::wstring>{L"Warning - loading default "
                                                                     L"language dll!"}
                                         : std::vector<std::wstring>{});
        // Stops here when no box was shown, since back() on an empty vector is undefined.
        ASSERT_FALSE(boxes_.empty());
        // The library box is expected last, after the warning in the case of index 99.
        EXPECT_NE(boxes_.back().find(L"\\Storage Card\\Ruvato\\" + std::wstring(c.library)),
                  std::wstring::npos)
            << "the box names the library's full path";
    }
}

TEST_F(CStrVanDocTest, CompanionLibraryBindsOnlyFromTheSystemFolder) {
    {
        // Another commod02.dll on the card is never loaded.
        root_.WriteHostFile(L"\\Storage Card\\commod02.dll", "x");
        CStrVanDoc document;
        EXPECT_FALSE(document.IsCompanionBound());
        EXPECT_TRUE(OtherBoxes().empty()) << "a device without it starts without a message";
    }
    // Read after the document is destroyed, so this covers its destructor too.
    EXPECT_EQ(platform::GetCommod02Calls().init, 0);
    root_.WriteHostFile(L"\\windows\\commod02.dll", "x");
    {
        // The block ends the document's life: exit is still 0 inside it and becomes 1 only through
        // the destructor.
        CStrVanDoc document;
        EXPECT_TRUE(document.IsCompanionBound());
        EXPECT_EQ(platform::GetCommod02Calls().init, 1);
        EXPECT_EQ(platform::GetCommod02Calls().exit, 0);
    }
    EXPECT_EQ(platform::GetCommod02Calls().exit, 1);
}

TEST_F(CStrVanDocTest, CompanionLackingAnExportIsLeftAlone) {
    root_.WriteHostFile(L"\\windows\\commod02.dll", "x");
    // Has to be set before the document is built, because binding happens in the constructor.
    platform::SetCommod02MissingExport("SV_Exit_V01");
    CStrVanDoc document;
    EXPECT_FALSE(document.IsCompanionBound());
    EXPECT_EQ(OtherBoxes(), std::vector<std::wstring>{L"Couldn't find SV_Exit_V01 in commod.dll!"});
    // The library was found, yet init stays 0: one missing export is enough to keep it from being
    // started.
    EXPECT_EQ(platform::GetCommod02Calls().init, 0);
}

TEST_F(CStrVanDocTest, FavoritesFileCases) {
    root_.MakeHostFolder(L"\\Storage Card\\Targets");
    const std::wstring config = L"\\Storage Card\\Ruvato\\";
    struct Case {
        const wchar_t* path;
        const wchar_t* file;
    };
    // An existing folder is used with or without its trailing backslash. A missing folder, an
    // empty path and a lone backslash fall back to the config folder.
    const Case cases[] = {
        {L"\\Storage Card\\Targets\\", L"\\Storage Card\\Targets\\favorites.txt"},
        {L"\\Storage Card\\Targets", L"\\Storage Card\\Targets\\favorites.txt"},
        {L"\\Storage Card\\Missing\\", L"\\Storage Card\\Ruvato\\favorites.txt"},
        {L"", L"\\Storage Card\\Ruvato\\favorites.txt"},
        {L"\\", L"\\Storage Card\\Ruvato\\favorites.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStrVanDoc::FavoritesFile(c.path, config), c.file) << c.path;
}

} // namespace
