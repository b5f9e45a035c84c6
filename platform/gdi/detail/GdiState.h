#pragma once
// The process's GDI objects: the handle table and the state of every device context and
// bitmap selection, all under one lock. Pixel loops run outside the lock on objects held
// by shared pointers, so drawing threads do not serialise on it.

#include "platform/WinTypes.h"
#include "platform/gdi/detail/GdiObject.h"
#include "platform/kernel/Kernel.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

class GdiBitmap;

class GdiState {
public:
    static GdiState& Instance();

    std::mutex& Mutex() { return mutex_; }

    // The operations below expect Mutex() to be held.
    void* Insert(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Find(const void* handle) const;
    template <typename T> std::shared_ptr<T> FindAs(const void* handle) const {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
    std::shared_ptr<GdiObject> Remove(const void* handle);

    // Handle of the stock brush with the given number (WHITE_BRUSH ... NULL_BRUSH).
    void* StockHandle(int index) const;
    // Handle of the stock pen with the given number (WHITE_PEN ... NULL_PEN).
    void* StockPenHandle(int index) const;
    // The 1 x 1 monochrome bitmap that every new memory DC holds.
    const std::shared_ptr<GdiBitmap>& DefaultBitmap() const { return defaultBitmap_; }
    void* DefaultBitmapHandle() const;
    const std::shared_ptr<GdiBitmap>& Screen() const { return screen_; }
    // The new screen counts its writes (ScreenWrites).
    void SetScreen(std::shared_ptr<GdiBitmap> screen);

private:
    GdiState();

    std::mutex mutex_;
    std::unordered_map<UINT_PTR, std::shared_ptr<GdiObject>> objects_;
    UINT_PTR next_ = 0;
    std::shared_ptr<GdiBitmap> defaultBitmap_;
    std::shared_ptr<GdiBitmap> screen_;
};

// Finds a handle of type T under the held lock; sets ERROR_INVALID_HANDLE when there is
// none.
template <typename T> std::shared_ptr<T> FindObject(const void* handle);

} // namespace platform::gdi

template <typename T> std::shared_ptr<T> platform::gdi::FindObject(const void* handle) {
    std::shared_ptr<T> object = GdiState::Instance().FindAs<T>(handle);
    if (!object)
        ::SetLastError(ERROR_INVALID_HANDLE);
    return object;
}
