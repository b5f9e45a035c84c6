// List entries fold accents and case to find, compare and sort; the address record resets.

#include "navlib/records/PopupListItem.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The wide-character case functions of the C library depend on the current locale, so one table of
// expected texts is checked under both locales to show that folding gives the same result in each.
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
    // A null locale only queries the setting. The returned text may be overwritten by the next
    // setlocale call, so it is copied into a string before the loop changes anything.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        // A locale that the system does not have is skipped rather than counted as a failure.
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        SCOPED_TRACE(locale);
        for (const Case& c : cases)
            EXPECT_EQ(PopupListItem::FoldText(c.text), c.folded);
        // Both texts fold to "aerzte", so the entries are equal and neither sorts before the
        // other.
        const PopupListItem doctors(L"\u00e4rzte"), spelled(L"aerzte");
        EXPECT_TRUE(doctors.Equals(spelled));
        EXPECT_FALSE(doctors.Less(spelled));
        EXPECT_FALSE(spelled.Less(doctors));
        const PopupListItem cologne(L"K\u00f6ln");
        EXPECT_EQ(cologne.Find(L"koe"), 0);
        // The folded text is "koeln", where "ln" starts at 3; in the text as entered it would
        // start at 2.
        EXPECT_EQ(cologne.Find(L"ln"), 3) << "counted in the folded text";
        EXPECT_EQ(cologne.Find(L"x"), -1);
        EXPECT_EQ(cologne.m_text, L"K\u00f6ln") << "the entry's text stays";
        EXPECT_TRUE(PopupListItem(L"Aachen").Less(PopupListItem(L"\u00c4gypten")))
            << "aachen before aegypten";
    }
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(PopupListItemTest, OwnedRecordsGoWithTheEntryBorrowedOnesStay) {
    // Declared outside the inner block so that it outlives the entry that borrows it.
    AddressRecord kept;
    kept.m_name = L"Mill Lane";
    {
        PopupListItemPtr entry(new PopupListItem(L"Mill Lane", L"Mill Lane,\r\nBramwick"));
        // With 1 as second argument the record stays the caller's; the 0 used further down hands
        // it over to the entry. Passing 0 here would make the entry delete an object on the stack.
        EXPECT_EQ(entry->SetData(&kept, 1), 0);
        EXPECT_EQ(entry->GetData(), &kept);
    }
    EXPECT_EQ(kept.m_name, L"Mill Lane") << "a borrowed record is left alive";
    // An owned one is deleted with the entry (the sanitizer build finds a leak otherwise).
    PopupListItemPtr owner(new PopupListItem(L"Church Walk"));
    owner->SetData(new AddressRecord, 0);
    PopupListItemPtr second = owner;
    owner = PopupListItemPtr();
    EXPECT_NE(second->GetData(), nullptr) << "the last release destroys the entry";
}

TEST(PopupListItemTest, AddressRecordResetAndCopy) {
    AddressRecord record;
    // The ids 4 and 5 differ from both 0 and -1, so the checks after Reset() cannot pass on values
    // left from construction.
    record.m_cityId = record.m_objectId = record.m_itemId = 4;
    record.m_crossingId = record.m_houseNumberId = 5;
    record.m_distance = 120;
    record.m_idList = {1, 2, 3};
    record.m_crossingPos[0] = record.m_houseNumberPos[1] = 7.5F;
    for (std::wstring* text :
         {&record.m_name, &record.m_houseNumberAreas, &record.m_extraText, &record.m_area1,
          &record.m_area2, &record.m_area3, &record.m_area8, &record.m_area10})
        *text = L"x";
    AddressRecord copy;
    copy = record;
    const AddressRecord& same = copy;
    copy = same;
    EXPECT_EQ(copy.m_idList, record.m_idList);
    EXPECT_EQ(copy.m_area10, L"x");
    record.Reset();
    for (std::int32_t id : {record.m_cityId, record.m_objectId, record.m_itemId,
                            record.m_crossingId, record.m_houseNumberId})
        EXPECT_EQ(id, -1);
    EXPECT_EQ(record.m_distance, 0);
    EXPECT_TRUE(record.m_idList.empty());
    EXPECT_EQ(record.m_crossingPos[0], 0.0F);
    EXPECT_EQ(record.m_houseNumberPos[1], 0.0F);
    for (const std::wstring* text :
         {&record.m_name, &record.m_houseNumberAreas, &record.m_extraText, &record.m_area1,
          &record.m_area2, &record.m_area3, &record.m_area8, &record.m_area10})
        EXPECT_TRUE(text->empty());
    // Copies an emptied record over a filled one: the three ids already in the list must go, not
    // be kept or merged.
    copy = record;
    EXPECT_TRUE(copy.m_idList.empty());
    EXPECT_EQ(copy.m_cityId, -1);
}

} // namespace
