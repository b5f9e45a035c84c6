#include "platform/kernel/detail/NamedObjects.h"

namespace platform {

NamedObjects& NamedObjects::Instance() {
    static NamedObjects* names = new NamedObjects;
    return *names;
}

} // namespace platform
