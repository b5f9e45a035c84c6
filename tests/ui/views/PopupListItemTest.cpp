// List entries: folding, finding, ordering, and the attached record's ownership.

#include "ui/views/PopupListItem.h"

#include "navlib/records/AddressRecord.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(PopupListItemTest, FoldingCases) {
    // Umlauts and ß fold into two letters, other accented letters lose only the accent, and
    // capitals become small. The entry has no text of its own here, so each result comes from the
    // argument.
    const PopupListItem item;
    struct Case {
        std::wstring text;
        std::wstring folded;
    };
    const Case cases[] = {{L"Düsseldorf", L"duesseldorf"}, {L"Café", L"cafe"},
                          {L"Straße", L"strasse"},         {L"KÖLN", L"koeln"},
                          {L"Ñandú Ýç", L"nandu yc"},      {L"", L""}};
    for (const Case& c : cases)
        EXPECT_EQ(item.Fold(c.text), c.folded);
}

TEST(PopupListItemTest, FindCountsInTheFoldedText) {
    // Köln folds to koeln, with k at 0, o at 1, e at 2 and l at 3. So "ln" is found at 3, though
    // it stands at 2 in the text as written.
    const PopupListItem koeln(L"Köln");
    EXPECT_EQ(koeln.Find(L"koe"), 0);
    // The searched text is folded too: KÖ becomes koe.
    EXPECT_EQ(koeln.Find(L"KÖ"), 0);
    EXPECT_EQ(koeln.Find(L"x"), -1);
    // After a letter that folds into two the position is the folded one.
    EXPECT_EQ(koeln.Find(L"ln"), 3);
    // A changed text is folded again.
    PopupListItem item(L"Bad Homburg");
    EXPECT_EQ(item.Find(L"hom"), 4);
    // The field is written directly, with no call that could tell the entry. Find has to notice
    // the change itself; a folded text kept from the search above would still give 4.
    item.m_text = L"Homburg";
    EXPECT_EQ(item.Find(L"hom"), 0);
}

TEST(PopupListItemTest, EntriesThatFoldAlikeAreEqualAndNeitherIsLess) {
    const PopupListItem a(L"ärzte");
    const PopupListItem b(L"aerzte");
    const PopupListItem c(L"Bahn");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Less(b));
    EXPECT_FALSE(b.Less(a));
    EXPECT_TRUE(a.Less(c));
    EXPECT_FALSE(a.Equals(c));
}

TEST(PopupListItemTest, AnOwnedRecordGoesWithTheEntryABorrowedOneStays) {
    AddressRecord borrowed;
    borrowed.m_name = L"kept";
    {
        PopupListItemPtr entry(new PopupListItem(L"a"));
        // True as the second argument leaves the record with the caller; false hands it to the
        // entry, which then deletes it.
        EXPECT_FALSE(entry->SetData(&borrowed, true));
        EXPECT_EQ(entry->GetData(), &borrowed);
    }
    EXPECT_EQ(borrowed.m_name, L"kept");
    // An owned record is deleted with the entry (the sanitizer build checks it).
    PopupListItemPtr owner(new PopupListItem(L"b"));
    owner->SetData(new AddressRecord, false);
    // Attaching the record already held must not delete it, or the entry would keep a dangling
    // pointer and delete it again at its own end.
    EXPECT_FALSE(owner->SetData(owner->GetData(), false));
}

TEST(PopupListItemTest, FoldingTableUnderTwoLocales) {
    struct Case {
        const wchar_t* text;
        const wchar_t* folded;
    };
    const Case cases[] = {
        {L"D\u00fcsseldorf", L"duesseldorf"},
        {L"Caf\u00e9", L"cafe"},
        {L"Stra\u00dfe", L"strasse"},
        {L"K\u00d6LN", L"koeln"},
        {L"\u00c5ngstr\u00f6m", L"angstroem"},
        {L"Espa\u00f1a \u00c7a", L"espana ca"},
        {L"plain", L"plain"},
    };
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the loop changes the locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        // Null means the system lacks this locale; the pass is skipped, not failed.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        SCOPED_TRACE(locale);
        for (const Case& c : cases)
            EXPECT_EQ(PopupListItem().Fold(c.text), c.folded);
        const PopupListItem doctors(L"\u00e4rzte"), spelled(L"aerzte");
        EXPECT_TRUE(doctors.Equals(spelled));
        EXPECT_FALSE(doctors.Less(spelled));
        EXPECT_FALSE(spelled.Less(doctors));
        const PopupListItem cologne(L"K\u00f6ln");
        EXPECT_EQ(cologne.Find(L"koe"), 0);
        EXPECT_EQ(cologne.Find(L"ln"), 3) << "counted in the folded text";
        EXPECT_EQ(cologne.Find(L"x"), -1);
        EXPECT_EQ(cologne.m_text, L"K\u00f6ln") << "the entry's text stays";
        EXPECT_TRUE(PopupListItem(L"Aachen").Less(PopupListItem(L"\u00c4gypten")))
            << "aachen before aegypten";
    }
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
