#include "platform/crt/CLocale.h"

namespace platform {

namespace {
locale_t CLocaleObject() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}
} // namespace

CLocale::CLocale() : previous_(uselocale(CLocaleObject())) {}

CLocale::~CLocale() {
    uselocale(previous_);
}

} // namespace platform
