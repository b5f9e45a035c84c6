#include "maprender/NullMapDrawCallback.h"

namespace {
// Made before main runs and destroyed at exit; it holds no state.
NullMapDrawCallback gNullMapDrawCallback;
} // namespace

NullMapDrawCallback& NullMapDrawCallback::Instance() {
    return gNullMapDrawCallback;
}
