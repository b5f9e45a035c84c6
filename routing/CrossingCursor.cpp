#include "routing/CrossingCursor.h"

#include "routing/RoutePageFile.h"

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
    record_ = RecordRef();
    if (!position.IsNone() && position.IsBefore(file_->EndPosition())) {
        RecordRef record = file_->GetRecord(position);
        if (RoutePageFile::RecordSize(record) != 0) {
            record_ = std::move(record);
        }
    }
}
