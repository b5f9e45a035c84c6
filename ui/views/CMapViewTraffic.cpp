// The map view's traffic collision handshake. The TMC manager fires the messages found on
// the route on its own thread; the handler asks the driver about each new one on the
// user-interface thread and waits for the answer, then has the route checked anew while a
// summary is shown.
//
// Each request to the user-interface thread carries its own sequence number, and an answer
// counts only for the request it was given for: the summary the TMC dialog starts has a
// list and no answer of its own, so it never answers a waiting question. The waits end at
// the answer, at the view's close or at the manager's shutdown, the latter two answering
// "not accepted", so the manager's thread always ends.
#include "ui/views/CMapView.h"

#include "framework/core/TraceHook.h"
#include "ui/shell/CStrVanDoc.h"
#include "ui/views/ITrafficDialogs.h"

namespace {

constexpr UINT kProgressTemplate = 148;
constexpr WPARAM kQuestion = 1;
constexpr WPARAM kSummary = 2;

} // namespace

vexo::IntfPtr<TMCManagerImpl> CMapView::Tmc() const {
    vexo::IntfPtr<TMCManagerImpl> tmc;
    if (!GetNavLibCore().IsEmpty())
        GetNavLibCore()->getTMCManager(tmc, false);
    return tmc;
}

void CMapView::ConnectTrafficEvents() {
    if (trafficConnected_ || GetNavLibCore().IsEmpty())
        return;
    vexo::IntfPtr<TMCManagerImpl> tmc;
    GetNavLibCore()->getTMCManager(tmc, true); // the view listens from its set-up on
    if (!tmc)
        return;
    trafficConnected_ = true;
    trafficClosing_ = false;
    tmc->routeMessagesEvent.connect(this, &CMapView::OnTMCMessageCollision);
}

void CMapView::DisconnectTrafficEvents() {
    if (!trafficConnected_)
        return;
    trafficConnected_ = false;
    // A handler waiting for the driver ends first; the disconnect waits for it.
    trafficClosing_ = true;
    SetEvent(m_answerEvent);
    if (vexo::IntfPtr<TMCManagerImpl> tmc = Tmc())
        tmc->routeMessagesEvent.disconnect(this);
}

bool CMapView::AwaitAnswer(WPARAM kind, HANDLE shutdown, std::int32_t& answer) {
    std::uint32_t sequence = 0;
    {
        std::lock_guard<std::mutex> guard(collisionLock_);
        sequence = ++lastSequence_;
        if (sequence == 0)
            sequence = ++lastSequence_; // 0 is the TMC dialog's summary
        pendingSequence_ = sequence;
        m_answer = -1;
    }
    ResetEvent(m_answerEvent);
    bool answered = false;
    if (!trafficClosing_ && m_hWnd != nullptr && IsWindow(m_hWnd) &&
        PostMessage(kCollisionDialog, kind, static_cast<LPARAM>(sequence))) {
        const HANDLE handles[2] = {m_answerEvent, shutdown};
        const DWORD count = shutdown != nullptr ? 2 : 1;
        while (!trafficClosing_) {
            if (WaitForMultipleObjects(count, handles, FALSE, INFINITE) != WAIT_OBJECT_0)
                break; // the manager shuts down
            std::lock_guard<std::mutex> guard(collisionLock_);
            if (answeredSequence_ == sequence) {
                answer = m_answer;
                answered = true;
                break;
            }
        }
    }
    std::lock_guard<std::mutex> guard(collisionLock_);
    pendingSequence_ = 0;
    return answered;
}

void CMapView::OnTMCMessageCollision(const TMCCollisionList* list) {
    TraceHook(L"~~~~~CMapView::OnTMCMessageCollision()\n");
    {
        std::lock_guard<std::mutex> guard(collisionLock_);
        m_collisions.clear();
    }
    if (list == nullptr)
        return;
    vexo::IntfPtr<TMCManagerImpl> tmc = Tmc();
    const HANDLE shutdown = tmc ? tmc->shutdownEvent() : nullptr;
    CStrVanDoc* document = GetDocument();
    const bool manual = document != nullptr && !document->tmc.tmcModeAuto;
    bool kept = false;
    for (const TMCCollisionEntry& entry : *list) {
        if (trafficClosing_ ||
            (shutdown != nullptr && WaitForSingleObject(shutdown, 0) == WAIT_OBJECT_0))
            return;
        if (!manual) {
            if (static_cast<std::uint8_t>(entry.message.m_detour) != 0) {
                std::lock_guard<std::mutex> guard(collisionLock_);
                m_collisions.push_back(entry);
                kept = true;
            }
            continue;
        }
        if (entry.noticeFlag == 1) {
            TraceHook(L"~~~~~CMapView::OnTMCMessageCollision() -> COLLISION REMOVED: %d\n",
                      static_cast<int>(entry.message.m_id));
            if (tmc)
                tmc->removeMessage(entry.message.m_id);
            std::lock_guard<std::mutex> guard(collisionLock_);
            m_collisions.push_back(entry);
            kept = true;
            continue;
        }
        TraceHook(L"~~~~~CMapView::OnTMCMessageCollision() -> COLLISION\n");
        TMCCollisionEntry asked = entry;
        {
            std::lock_guard<std::mutex> guard(collisionLock_);
            m_currentCollision = &asked;
        }
        std::int32_t answer = -1;
        const bool answered = AwaitAnswer(kQuestion, shutdown, answer);
        {
            std::lock_guard<std::mutex> guard(collisionLock_);
            m_currentCollision = nullptr;
        }
        if (!answered)
            return; // closed or shut down: not accepted, and nothing more is asked
        if (answer == 1) {
            if (tmc)
                tmc->acceptMessage(entry.message.m_id);
            std::lock_guard<std::mutex> guard(collisionLock_);
            m_collisions.push_back(entry);
            kept = true;
        }
    }
    m_answer = -1;
    if (!kept)
        return;
    TraceHook(L"~~~~~CMapView::OnTMCMessageCollision() -> RECALC\n");
    std::int32_t answer = -1;
    AwaitAnswer(kSummary, shutdown, answer);
}

void CMapView::ShowTmcSummary(const TMCCollisionList& changed) {
    if (changed.empty() || m_hWnd == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(collisionLock_);
        dialogSummary_ = changed;
    }
    PostMessage(kCollisionDialog, kSummary, 0);
}

void CMapView::OnCollisionDialog(WPARAM kind, LPARAM sequenceValue) {
    const auto sequence = static_cast<std::uint32_t>(sequenceValue);
    std::int32_t answer = -1;
    if (kind == kQuestion) {
        TMCCollisionEntry entry;
        bool current = false;
        {
            std::lock_guard<std::mutex> guard(collisionLock_);
            current =
                sequence != 0 && sequence == pendingSequence_ && m_currentCollision != nullptr;
            if (current)
                entry = *m_currentCollision;
        }
        ITrafficDialogs* dialogs = ITrafficDialogs::Get();
        if (current && dialogs != nullptr) {
            EnableWindow(FALSE);
            answer = static_cast<std::int32_t>(dialogs->AskTmcOnRoute(this, entry));
            EnableWindow(TRUE);
        }
    } else if (kind == kSummary) {
        TMCCollisionList entries;
        {
            std::lock_guard<std::mutex> guard(collisionLock_);
            if (sequence == 0)
                entries.swap(dialogSummary_);
            else
                entries = m_collisions;
        }
        RunSummary(entries);
        answer = 1;
    }
    if (sequence == 0)
        return; // the TMC dialog's summary: nobody waits for it
    {
        std::lock_guard<std::mutex> guard(collisionLock_);
        if (sequence != pendingSequence_)
            return; // a request nobody waits for any more
        if (kind == kSummary)
            m_collisions.clear();
        m_answer = answer;
        answeredSequence_ = sequence;
    }
    SetEvent(m_answerEvent);
}

void CMapView::RunSummary(const TMCCollisionList& entries) {
    EnableWindow(FALSE);
    ITrafficDialogs* dialogs = ITrafficDialogs::Get();
    std::unique_ptr<IViewProgressDialog> progress =
        dialogs != nullptr ? dialogs->ShowTmcProgress(this, kProgressTemplate, entries) : nullptr;
    vexo::IntfPtr<MapControlImpl> map = Map();
    if (map)
        map->suppressMarker();
    if (vexo::IntfPtr<TMCManagerImpl> tmc = Tmc())
        tmc->checkRouteCollision(progress ? progress->Callback() : nullptr);
    if (map)
        map->releaseMarker();
    if (progress)
        progress->Close();
    EnableWindow(TRUE);
}
