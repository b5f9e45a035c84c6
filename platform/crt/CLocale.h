#pragma once
// While an object lives, the calling thread uses the "C" locale, so that numbers are
// formatted and read with "." whatever locale the process has chosen.

#include <locale.h>

namespace platform {

class CLocale {
public:
    CLocale();
    ~CLocale();
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t previous_;
};

} // namespace platform
