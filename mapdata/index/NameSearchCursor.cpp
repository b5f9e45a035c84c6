#include "mapdata/index/NameSearchCursor.h"

#include "mapdata/index/KeyComparator.h"
#include "mapdata/index/NameIndexFile.h"

#include <vector>

namespace {

void Extend(std::uint32_t& first, std::uint32_t& last, bool& set, std::uint32_t n) {
    if (!set) {
        first = last = n;
        set = true;
        return;
    }
    if (n < first) {
        first = n;
    }
    if (n > last) {
        last = n;
    }
}

} // namespace

NameSearchCursor::NameSearchCursor(const KeyIterator& found, NameIndexFile* searched,
                                   std::uint32_t searchMode)
    : KeyIterator(found), mode(searchMode), file(searched) {
    if (!IsValid()) {
        End();
    }
}

bool NameSearchCursor::InExactRange(std::uint32_t n) const {
    return exactSet && n >= exactFirst && n <= exactLast;
}

bool NameSearchCursor::InVariantRange(std::uint32_t n) const {
    return variantSet && n >= variantFirst && n <= variantLast;
}

void NameSearchCursor::ExtendExactRange(std::uint32_t n) {
    Extend(exactFirst, exactLast, exactSet, n);
}

void NameSearchCursor::ExtendVariantRange(std::uint32_t n) {
    Extend(variantFirst, variantLast, variantSet, n);
}

void NameSearchCursor::End() {
    KeyIterator::Reset();
    file = nullptr;
}

void NameSearchCursor::TakeOver(const KeyIterator& found) {
    static_cast<KeyIterator&>(*this) = found;
}

int NameSearchCursor::HeldCompare() const {
    if (KeyHolder().IsEmpty() || Key().IsEmpty()) {
        return 1;
    }
    const std::vector<std::uint8_t>& key = Key()->bytes;
    return KeyHolder()->Compare(key.data(), static_cast<std::uint32_t>(key.size()), Record(),
                                RecordSize());
}

void NameSearchCursor::Next() {
    for (;;) {
        const Step step = StepOnce();
        if (step == Step::Result) {
            return;
        }
        if (step == Step::End || !IsValid()) {
            End();
            return;
        }
    }
}

NameSearchCursor::Step NameSearchCursor::StepOnce() {
    if (file == nullptr || !IsValid()) {
        return Step::End;
    }
    // Advance one record, whatever it holds; the phases below judge it.
    RecordIterator::Next();
    if (!IsValid() || Index() > file->RangeLast()) {
        return Step::End;
    }
    if (mode == kPrefixMatches) {
        return HeldCompare() == 0 ? Step::Result : Step::End;
    }
    if (exactPhase != 0) {
        if (HeldCompare() == 0) {
            ExtendExactRange(Index());
            return Step::Result;
        }
        return EndExactPhase();
    }
    if (scanPhase != 0) {
        const int c = HeldCompare();
        if (c == 0) {
            if (InExactRange(Index())) {
                return StartSubstringPhase();
            }
            ExtendVariantRange(Index());
            return Step::Result;
        }
        if (mode == kInnerMatches) {
            return StartSubstringPhase();
        }
        // The folding comparator's stop answer: no later record can match.
        return c == kCompareStopScan ? Step::End : Step::Skip;
    }
    return SubstringStep();
}

NameSearchCursor::Step NameSearchCursor::EndExactPhase() {
    exactPhase = 0;
    const std::uint32_t from = exactSet ? exactLast + 1 : Index();
    const std::uint32_t to = file->RangeLast();
    std::vector<std::uint8_t> held = Key()->bytes;
    const auto heldLength = static_cast<std::uint32_t>(held.size());
    KeyIterator found;
    if (digraphPending == 0 && accentPending == 0) {
        found = file->FindInRange(held.data(), heldLength, false, from, to);
    } else {
        file->RewriteKey(held.data(), heldLength, digraphPending != 0);
        digraphPending = accentPending = 0;
        found = file->Find(held.data(), heldLength, true);
    }
    if (!found.IsValid() && file->HasSavedKey()) {
        const std::vector<std::uint8_t>& saved = file->SavedKey();
        found = file->FindInRange(saved.data(), static_cast<std::uint32_t>(saved.size()), true,
                                  from, to);
    }
    if (found.IsValid()) {
        TakeOver(found);
        scanPhase = 1;
        if (InExactRange(Index())) {
            return Step::Skip;
        }
        ExtendVariantRange(Index());
        return Step::Result;
    }
    if (mode != kInnerMatches) {
        return Step::End;
    }
    return StartSubstringPhase();
}

NameSearchCursor::Step NameSearchCursor::StartSubstringPhase() {
    exactPhase = scanPhase = 0;
    std::vector<std::uint8_t> text =
        file->HasSavedKey() ? file->SavedKey()
                            : (Key().IsEmpty() ? std::vector<std::uint8_t>() : Key()->bytes);
    KeyIterator found = file->FindNameInRange(text.data(), static_cast<std::uint32_t>(text.size()),
                                              file->RangeFirst(), file->RangeLast());
    if (!found.IsValid()) {
        return Step::End;
    }
    TakeOver(found);
    return IsReturned(Index()) ? Step::Skip : Step::Result;
}

NameSearchCursor::Step NameSearchCursor::SubstringStep() {
    if (HeldCompare() != 0) {
        std::vector<std::uint8_t> held = Key()->bytes;
        KeyIterator found = file->FindNameInRange(
            held.data(), static_cast<std::uint32_t>(held.size()), Index(), file->RangeLast());
        if (!found.IsValid()) {
            return Step::End;
        }
        TakeOver(found);
    }
    return IsReturned(Index()) ? Step::Skip : Step::Result;
}
