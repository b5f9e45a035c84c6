/*
 * Serves address searches whose result counts come from the test. Start and findPOIsNear replace
 * the one current search, and Next hands out its results until the count is reached. That state
 * sits under lock_, so a test can read the records while another thread is searching.
 */
#include "tests/support/ui/dialogs/FakeAddressSearch.h"

namespace test_support {

bool FakeAddressSearch::Start(const std::wstring& text) {
    // The test's function runs before the lock is taken, so it may call Searches or the other
    // locking readers without deadlocking.
    const int count = countOf ? countOf(text) : 3;
    std::lock_guard<std::mutex> guard(lock_);
    searches_.push_back(text);
    current_ = text;
    total_ = count;
    position_ = 0;
    nearby_ = false;
    return total_ > 0;
}

bool FakeAddressSearch::findPOIsNear(const std::wstring& name, float, float, std::int32_t radius,
                                     const AddressSearchResult&) {
    const int count = poisWithin ? poisWithin(radius) : 0;
    std::lock_guard<std::mutex> guard(lock_);
    searches_.push_back(name);
    radii_.push_back(radius);
    current_ = name;
    total_ = count;
    position_ = 0;
    nearby_ = true;
    return total_ > 0;
}

bool FakeAddressSearch::Next(AddressRecord& record) {
    record.Reset();
    std::wstring text;
    int number = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Only the fetch after the last result marks the text exhausted: with 3 results that is
        // the fourth call.
        if (position_ >= total_) {
            exhausted_ = current_;
            return false;
        }
        number = ++position_;
        text = current_;
        ++fetches_[text];
        // The second fetch gives "abc 2" for a search of "abc", or "P2" at distance 200 for a
        // nearby one.
        record.m_name =
            nearby_ ? L"P" + std::to_wstring(number) : text + L" " + std::to_wstring(number);
        record.m_cityId = number;
        record.m_objectId = number;
        record.m_distance = nearby_ ? 100 * number : 0;
    }
    // The hook gets copies and runs unlocked, so it can block or start another search without
    // holding up readers.
    if (onFetch)
        onFetch(text, number);
    return true;
}

void FakeAddressSearch::endSearch() {
    std::lock_guard<std::mutex> guard(lock_);
    ++endSearches_;
    total_ = 0;
    position_ = 0;
}

std::vector<std::wstring> FakeAddressSearch::Searches() {
    std::lock_guard<std::mutex> guard(lock_);
    return searches_;
}

int FakeAddressSearch::FetchesOf(const std::wstring& text) {
    std::lock_guard<std::mutex> guard(lock_);
    return fetches_[text];
}

std::wstring FakeAddressSearch::Exhausted() {
    std::lock_guard<std::mutex> guard(lock_);
    return exhausted_;
}

std::vector<int> FakeAddressSearch::Radii() {
    std::lock_guard<std::mutex> guard(lock_);
    return radii_;
}

int FakeAddressSearch::EndSearches() {
    std::lock_guard<std::mutex> guard(lock_);
    return endSearches_;
}

vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>& SearchNavLibCore::Manager() {
    // One manager is shared by every core and outlives them until the test replaces it.
    static vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel> manager;
    return manager;
}

vexo::IntfPtr<AdressSearchImpl>&
SearchNavLibCore::getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out, bool) {
    out = vexo::IntfPtr<AdressSearchImpl>(Manager());
    return out;
}

void SearchNavLibCore::Make(NavLibCorePtr& out, const std::uint32_t*) {
    out = NavLibCorePtr(new SearchNavLibCore);
}

} // namespace test_support
