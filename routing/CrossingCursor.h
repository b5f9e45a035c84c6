#pragma once
// Walks the crossing records of one page file in file order. The current record stays
// valid while the cursor stands on it.

#include "navlib/records/RecordPos.h"
#include "routing/RecordRef.h"

class PageMemo;
class RoutePageFile;

class CrossingCursor {
public:
    // Stands on the record at position when it lies before the file's end position.
    CrossingCursor(RoutePageFile& file, RecordPos position);
    virtual ~CrossingCursor() = default;
    CrossingCursor(const CrossingCursor&) = delete;
    CrossingCursor& operator=(const CrossingCursor&) = delete;

    // Steps to the following record; none once the end of the file is reached.
    virtual const RecordRef& Next();

    const RecordRef& Record() const { return record_; }
    RecordPos Position() const { return position_; }
    RoutePageFile& PageFile() const { return *file_; }
    // Stands where the other cursor stands, on the same record.
    void CopyFrom(const CrossingCursor& other) {
        file_ = other.file_;
        record_ = other.record_;
        position_ = other.position_;
    }
    // Stands on the record at position of the file, as a cursor made there would; a record
    // on another page comes through the memo when one is given.
    void Reposition(RoutePageFile& file, RecordPos position, PageMemo* memo = nullptr) {
        if (&file != file_) {
            record_ = RecordRef(); // its page belongs to the other file
            file_ = &file;
        }
        MoveTo(position, memo);
    }

protected:
    // The following record in file order.
    void Advance();
    // Stands on the record at position, none when it lies at or beyond the file's end.
    void MoveTo(RecordPos position, PageMemo* memo = nullptr);

    RoutePageFile* file_;
    RecordRef record_;
    RecordPos position_;
};
