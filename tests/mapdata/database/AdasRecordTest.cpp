#include "mapdata/database/AdasRecord.h"

#include "mapdata/database/AdasFormat.h"
#include "tools/writers/mapdata/AdasRecordWriter.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

AdasRecord Make(const AdasRecordWriter& w, std::vector<AdasSign> signs = {}) {
    return AdasRecord(w.Bytes(), std::move(signs));
}

std::vector<AdasTextItem> Texts(const AdasRecord& record) {
    AdasTextIteratorPtr it;
    record.GetTextItems(it);
    std::vector<AdasTextItem> items;
    if (it.IsEmpty())
        return items;
    for (; it->IsValid(); it->Next()) {
        AdasTextItem item;
        it->Current(item);
        items.push_back(item);
    }
    return items;
}

std::vector<AdasSignItem> SignItems(const AdasRecord& record) {
    std::list<AdasSignItem> items;
    record.GetSignItems(items);
    return {items.begin(), items.end()};
}

TEST(AdasRecordTest, RecordWithoutFlagsHasNothing) {
    AdasRecordWriter w(42);
    AdasRecord record = Make(w.PackedWord(0xFFFFFFFF).Flags(0), {{5, 1, 1}});
    EXPECT_EQ(record.GetValueA(), 0u);
    EXPECT_EQ(record.GetValueB(), 0u);
    EXPECT_EQ(record.GetValueC(), 0u);
    EXPECT_EQ(record.GetValueD(), 0u);
    EXPECT_FALSE(record.HasValueE());
    EXPECT_EQ(record.GetValueE(), 0);
    std::list<AdasRecordSign> signs;
    record.GetRecordSigns(signs);
    EXPECT_TRUE(signs.empty());
    EXPECT_TRUE(SignItems(record).empty());
    AdasTextIteratorPtr it;
    record.GetTextItems(it);
    ASSERT_FALSE(it.IsEmpty());
    EXPECT_FALSE(it->IsValid());
    EXPECT_FALSE(it->Next());
}

TEST(AdasRecordTest, PackedWordFields) {
    struct Case {
        std::uint32_t a, b, c, d;
        std::optional<std::int32_t> e;
        bool hasE;
        std::int32_t valueE;
    };
    const Case cases[] = {
        {1023, 15, 3, 7, std::nullopt, false, 0},
        {1, 2, 1, 4, 0, true, 0},       // stored as 100
        {0, 0, 0, 0, -10, true, -10},   // stored as 90
        {512, 8, 2, 1, 155, true, 155}, // stored as 255, the largest
        {0, 0, 0, 0, -100, true, -100},
    };
    for (const Case& c : cases) {
        AdasRecordWriter w(1);
        AdasRecord record = Make(w.Packed(c.a, c.b, c.c, c.d, c.e));
        EXPECT_EQ(record.GetValueA(), c.a);
        EXPECT_EQ(record.GetValueB(), c.b);
        EXPECT_EQ(record.GetValueC(), c.c);
        EXPECT_EQ(record.GetValueD(), c.d);
        EXPECT_EQ(record.HasValueE(), c.hasE);
        EXPECT_EQ(record.GetValueE(), c.valueE);
    }
}

TEST(AdasRecordTest, RecordSignCarriesTheFirstSignWhenBit31IsSet) {
    const std::vector<AdasSign> signs = {{274, 12, 1}, {205, 3, 0}};
    std::list<AdasRecordSign> out;

    Make(AdasRecordWriter(1).Packed(0, 0, 0, 0, {}, 2, true, true), signs).GetRecordSigns(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().kind, 2u);
    EXPECT_EQ(out.front().flag, 1u);
    EXPECT_EQ(out.front().signNumber, 205u); // the view's signs are sorted

    Make(AdasRecordWriter(1).Packed(0, 0, 0, 0, {}, 3, false, false), signs).GetRecordSigns(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().kind, 3u);
    EXPECT_EQ(out.front().flag, 0u);
    EXPECT_EQ(out.front().signNumber, 0u);

    Make(AdasRecordWriter(1).Packed(0, 0, 0, 0, {}, 0, true, true), signs).GetRecordSigns(out);
    EXPECT_TRUE(out.empty());
}

TEST(AdasRecordTest, TextAndSignBlocksTogether) {
    AdasRecordWriter w(7);
    w.Text(1, 300, 5, "Max 80").Text(3, 1023, 7, "").RawText(2, 0, {}).Text(0, 0, 0, "B");
    w.Sign(11, 274, true).Sign(12, 100, false).Sign(13, 999, false).Sign(14, 1052, false);
    // Sign 100 is missing from the signs: it takes the entry of the next larger number.
    AdasRecord record = Make(w, {{274, 40, 1}, {205, 30, 0}, {1052, 50, 0}});

    const std::vector<AdasTextItem> texts = Texts(record);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].kind, 1u);
    EXPECT_EQ(texts[0].value, 300u);
    EXPECT_EQ(texts[0].itemClass, 5u);
    EXPECT_EQ(texts[0].text, L"Max 80");
    EXPECT_EQ(texts[1].value, 1023u);
    EXPECT_EQ(texts[1].itemClass, 7u);
    EXPECT_EQ(texts[1].text, L"");
    // An item of length 0 has an empty text, and the walk goes on after it.
    EXPECT_EQ(texts[2].kind, 2u);
    EXPECT_EQ(texts[2].text, L"");
    EXPECT_EQ(texts[3].text, L"B");

    // The sign array starts after the 96-byte text block.
    const std::vector<AdasSignItem> items = SignItems(record);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].marker, 1u);
    EXPECT_EQ(items[0].a, 11u);
    EXPECT_EQ(items[0].enumValue, 40u);
    EXPECT_EQ(items[0].flag, 1u);
    EXPECT_EQ(items[1].marker, 0u);
    EXPECT_EQ(items[1].enumValue, 30u); // 100 -> 205's entry
    EXPECT_EQ(items[2].enumValue, 50u); // 999 -> 1052's entry
    EXPECT_EQ(items[3].enumValue, 50u);
}

TEST(AdasRecordTest, SignItemsWithoutTextBlockAndBeyondEverySign) {
    AdasRecordWriter w(7);
    w.Sign(1, 2000, false).Sign(2, 5, true);
    AdasRecord record = Make(w, {{274, 40, 1}});
    const std::vector<AdasSignItem> items = SignItems(record);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].enumValue, 0xFFFFFFFFu);
    EXPECT_EQ(items[0].flag, 0u);
    EXPECT_EQ(items[1].enumValue, 40u);
    EXPECT_TRUE(Texts(record).empty());
}

TEST(AdasRecordTest, BlockLengthsAreBoundedByTheBlockAndTheRecord) {
    // The text block claims more than its 96 bytes: the walk stays inside the block (its
    // zero padding reads as empty items), and the sign array after it is never read as text.
    AdasRecordWriter longText(1);
    longText.Text(0, 1, 0, "Inside").TextBlockLength(0xFFFF).Sign(3, 274, false);
    AdasRecord first = Make(longText, {{274, 9, 0}});
    const std::vector<AdasTextItem> texts = Texts(first);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, L"Inside");
    EXPECT_LE(texts.size(), 1 + (96 - 2 - 13) / 6u);
    for (std::size_t i = 1; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].text, L"") << i;
    EXPECT_EQ(SignItems(first).size(), 1u);

    // An item whose length runs past the block ends the walk.
    AdasRecordWriter overrun(1);
    overrun.Text(0, 1, 0, "A").RawText(0, 200, {'x', 'y'});
    EXPECT_EQ(Texts(Make(overrun)).size(), 1u);

    // A sign array longer than the record: only the whole items inside the record.
    AdasRecordWriter signs(1);
    signs.Sign(1, 1, false).Sign(2, 2, false).SignArrayLength(600).CutTo(12 + 2 + 6 + 4);
    EXPECT_EQ(SignItems(Make(signs)).size(), 1u);

    // A record cut inside the text block: the items up to the cut.
    AdasRecordWriter cut(1);
    cut.Text(0, 1, 0, "First").Text(0, 2, 0, "Second");
    AdasRecord cutRecord = Make(cut.CutTo(12 + 2 + 6 + 6 + 3));
    ASSERT_EQ(Texts(cutRecord).size(), 1u);
    EXPECT_EQ(Texts(cutRecord)[0].text, L"First");

    // Records too short for their flags or packed word read as empty.
    for (std::size_t size : {0u, 3u, 6u, 10u}) {
        AdasRecordWriter tiny(1);
        AdasRecord record = Make(tiny.Packed(5, 0, 0, 0).Sign(1, 1, false).CutTo(size));
        EXPECT_EQ(record.GetValueA(), 0u) << size;
        EXPECT_TRUE(SignItems(record).empty()) << size;
    }
}

} // namespace
