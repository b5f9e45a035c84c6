#include "addressindex/PostalCodeCursor.h"

#include "addressindex/AddressKeys.h"

bool PostalCodeCursor::Next() {
    if (at_.IsValid()) {
        at_.Next();
    }
    return at_.IsValid();
}

void PostalCodeCursor::GetCurrent(PostalCodeRecordPtr& out) {
    out = PostalCodeRecordPtr();
    if (!at_.IsValid()) {
        return;
    }
    const PresentedPostalCode record = PresentPostalCodeRecord(at_, layout_);
    out = PostalCodeRecordPtr(new PostalCodeRecord(PostalCodeText(record), PostalCodeCity(record),
                                                   PostalCodeRectangle(record)));
}
