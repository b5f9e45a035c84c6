/*
 * Upper-cases one character at a time, so the length never changes.
 */
#include "platform/mfc/CString.h"

#include <cwctype>

CString& CString::MakeUpper() {
    for (wchar_t& c : *this)
        c = static_cast<wchar_t>(std::towupper(c));
    return *this;
}
