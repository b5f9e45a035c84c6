#include "routing/CrossingCursor.h"

#include "routing/PageMemo.h"
#include "routing/RoutePageFile.h"
#include "routing/detail/RouteRecordFormat.h"

CrossingCursor::CrossingCursor(RoutePageFile& file, RecordPos position) : file_(&file) {
    MoveTo(position);
}

const RecordRef& CrossingCursor::Next() {
    Advance();
    return record_;
}

void CrossingCursor::Advance() {
    if (!record_) {
        return;
    }
    file_->StepRecord(record_, position_);
}

void CrossingCursor::MoveTo(RecordPos position, PageMemo* memo) {
    position_ = position;
    if (position.IsNone() || !position.IsBefore(file_->EndPosition())) {
        record_ = RecordRef();
        return;
    }
    // On the page already held the reference moves in place, without a lookup.
    if (record_.MoveOnSamePage(position.page, position.offset, RouteRecordFormat::kHeaderSize)) {
        if (RoutePageFile::RecordSize(record_) == 0) {
            record_ = RecordRef();
        }
        return;
    }
    // Through the memo the reference moves in place on a page it holds.
    if (memo != nullptr) {
        memo->Read(*file_, position, record_);
    } else {
        record_ = file_->GetRecord(position);
    }
    if (RoutePageFile::RecordSize(record_) == 0) {
        record_ = RecordRef();
    }
}
