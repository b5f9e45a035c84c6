#include "routing/CrossingCursor.h"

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
    record_ = file_->NextRecord(position_);
}

void CrossingCursor::MoveTo(RecordPos position) {
    position_ = position;
    const RecordRef before = std::move(record_);
    record_ = RecordRef();
    if (!position.IsNone() && position.IsBefore(file_->EndPosition())) {
        RecordRef record =
            before.OnSamePage(position.page, position.offset, RouteRecordFormat::kHeaderSize);
        if (!record) {
            record = file_->GetRecord(position);
        }
        if (RoutePageFile::RecordSize(record) != 0) {
            record_ = std::move(record);
        }
    }
}
