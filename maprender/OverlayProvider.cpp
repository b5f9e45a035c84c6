#include "maprender/OverlayProvider.h"

#include "framework/core/CriticalSectionGuard.h"

#include <new>

OverlayProvider::OverlayProvider(std::unique_ptr<ITextPopup> popup)
    : store_(std::make_unique<OverlayStore>()), popup_(std::move(popup)) {
    CreateBlockCache(cache_, kParkingCacheKB);
    parking_ = std::make_unique<ParkingData>(cache_);
    if (popup_)
        popup_->SetDisplayTime(kPopupTime);
}

OverlayProvider::~OverlayProvider() {
    LeaveWindow();
    // A store that was never detached is left here, so none of its handlers can still run
    // once the provider goes.
    if (attached_)
        LeaveStore(*attached_);
    attached_.release();
    CriticalSectionGuard guard(lock_);
    parking_.reset();
    store_.reset();
}

bool OverlayProvider::Open(const std::wstring& folder) {
    signs_.SetFolder(folder);
    parking_->Open(folder);
    return true;
}

void OverlayProvider::AttachTMCStore(TrafficMessageFeedPtr store) {
    if (!store)
        return;
    store->MessageAdded().connect(this, &OverlayProvider::OnMessageAdded);
    store->MessageRemoved().connect(this, &OverlayProvider::OnMessageRemoved);
    store->MessageReplaced().connect(this, &OverlayProvider::OnMessageReplaced);
    store->MessageListed().connect(this, &OverlayProvider::OnMessageListed);
    store->GetMessages();
    store->MessageListed().disconnect(this);
    attached_ = store;
}

void OverlayProvider::DetachTMCStore(TrafficMessageFeedPtr store) {
    if (!store)
        return;
    // Each disconnect returns once a handler of this provider that runs on another thread
    // has returned; none is called afterwards. The handlers take the provider's lock, so it
    // is not held while waiting for them.
    LeaveStore(*store);
    if (attached_.get() == store.get())
        attached_.release();
    // Serialises with a handler that the firing thread itself may still be finishing.
    CriticalSectionGuard guard(lock_);
}

void OverlayProvider::LeaveStore(ITrafficMessageFeed& store) {
    store.MessageAdded().disconnect(this);
    store.MessageRemoved().disconnect(this);
    store.MessageReplaced().disconnect(this);
    store.MessageListed().disconnect(this);
}

void OverlayProvider::LeaveWindow() {
    if (window_ == nullptr)
        return;
    if (popup_)
        popup_->Destroy();
    window_->GetBeginDrawList().disconnect(this);
    window_->GetBeginGroupList().disconnect(this);
    window_->GetEndDrawEvent().disconnect(this);
    window_->GetLeftButtonDownEvent().disconnect(this);
}

void OverlayProvider::AttachMapWindow(IOverlayWindow* window) {
    LeaveWindow();
    window_ = window;
    if (window_ == nullptr)
        return;
    window_->GetBeginDrawList().connect(this, &OverlayProvider::OnBeginDraw);
    window_->GetBeginGroupList().connect(this, &OverlayProvider::OnBeginGroup);
    window_->GetEndDrawEvent().connect(this, &OverlayProvider::OnEndDraw);
    window_->GetLeftButtonDownEvent().connect(this, &OverlayProvider::OnStylusDown);
    if (popup_) {
        popup_->Create(window_->GetHandle(), L"MS Sans Serif", 10);
        popup_->Hide();
    }
}

void OverlayProvider::SetOverlayMode(std::uint32_t mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    if (window_ != nullptr)
        window_->Invalidate(nullptr);
}

void OverlayProvider::SetParkingOccupancy(std::uint32_t parkingId, std::uint32_t code) {
    if (window_ == nullptr || !parking_->IsOpen())
        return;
    store_->SetParkingOccupancy(parkingId, code, *parking_, *window_);
}

void OverlayProvider::OnMessageAdded(const ITrafficMessage* message) {
    CriticalSectionGuard guard(lock_);
    if (window_ != nullptr && message != nullptr && store_)
        store_->AddTrafficMessage(*message, *window_);
}

void OverlayProvider::OnMessageListed(const ITrafficMessage* message) {
    OnMessageAdded(message);
}

void OverlayProvider::OnMessageRemoved(const ITrafficMessage* message) {
    CriticalSectionGuard guard(lock_);
    if (window_ != nullptr && message != nullptr && store_)
        store_->RemoveTrafficMessage(*message, *window_);
}

void OverlayProvider::OnMessageReplaced(const ITrafficMessage* old,
                                        const ITrafficMessage* replacement) {
    CriticalSectionGuard guard(lock_);
    if (window_ == nullptr || !store_)
        return;
    if (old != nullptr)
        store_->RemoveTrafficMessage(*old, *window_);
    if (replacement != nullptr)
        store_->AddTrafficMessage(*replacement, *window_);
}

void OverlayProvider::OnBeginDraw(HDC, DWORD* flags) {
    if (mode_ == 1)
        return;
    drawn_ = 0;
    if (flags != nullptr)
        *flags |= kDrawFlags;
}

void OverlayProvider::OnBeginGroup(HDC dc, DWORD group) {
    const DWORD typeClass = group >> 16;
    if (drawn_ != 0 || window_ == nullptr || (typeClass != 1 && typeClass != 3))
        return;
    drawn_ = 1;
    store_->DrawTrafficPaths(*window_, dc);
    store_->DrawParking(*window_, dc);
}

void OverlayProvider::OnEndDraw(HDC dc) {
    if (window_ != nullptr)
        store_->DrawTrafficSigns(*window_, dc, signs_);
}

void OverlayProvider::OnStylusDown(const MapStylusArgs& args) {
    if (window_ == nullptr)
        return;
    const POINT tap{static_cast<LONG>(args.lParam & 0xFFFF),
                    static_cast<LONG>((args.lParam >> 16) & 0xFFFF)};
    const RECT hit{tap.x - kHitRadius, tap.y - kHitRadius, tap.x + kHitRadius, tap.y + kHitRadius};
    const std::wstring text = store_->HitTest(*window_, hit);
    if (text.empty())
        return;
    if (popup_)
        popup_->Show(tap, text, ITextPopup::kCentred);
    if (args.handled != nullptr)
        *args.handled = 1;
}

OverlayProviderPtr CreateOverlayProvider(std::unique_ptr<ITextPopup> popup) {
    auto* provider = new (std::nothrow) OverlayProvider(std::move(popup));
    if (provider == nullptr)
        return OverlayProviderPtr();
    OverlayProviderPtr counted(provider);
    if (counted.IsEmpty())
        delete provider;
    return counted;
}
