#pragma once
// The driver's log book: trips for business mileage, each with an entry at its start, at
// every intermediate point and at its end, appended to a tab-separated text log while
// the trip runs and turned into a spreadsheet workbook when it ends.
//
// Its four events fire while the log book's lock is held, on the thread that caused them
// (the GPS manager's, the routing manager's or the user interface's).

#include "framework/core/Event.h"

#include <cstdint>
#include <string>

class ILogFacility {
public:
    static constexpr int kColumnNameCount = 19;

    ILogFacility() {
        vexo::Event<bool>::create(fixEvent_);
        vexo::Event<std::uint32_t>::create(runningEvent_);
        vexo::Event<std::uint32_t>::create(interruptedEvent_);
        vexo::Event<bool*>::create(startQuestion_);
    }
    virtual ~ILogFacility() {
        vexo::Event<bool*>::destroy(startQuestion_);
        vexo::Event<std::uint32_t>::destroy(interruptedEvent_);
        vexo::Event<std::uint32_t>::destroy(runningEvent_);
        vexo::Event<bool>::destroy(fixEvent_);
    }
    ILogFacility(const ILogFacility&) = delete;
    ILogFacility& operator=(const ILogFacility&) = delete;

    // Start mode 0 starts now (needs a valid fix), 1 at the next valid fix, 2 when
    // navigation is active. Answers whether the trip records.
    virtual bool startLog(const std::wstring& fileName, const std::wstring& comment,
                          const std::wstring& milage, const std::wstring& purpose, int startMode,
                          bool autoPoints) = 0;
    virtual bool logIntermediatePoint(const std::wstring& comment, const std::wstring& milage,
                                      const std::wstring& purpose) = 0;
    // Ends the trip and converts its text log into the workbook.
    virtual bool exportLog(const std::wstring& comment, const std::wstring& milage,
                           const std::wstring& purpose) = 0;
    // The 19 names: "Points", the three point texts, then the other fifteen columns. An
    // empty column name leaves the column out. Refused while recording.
    virtual bool setColumnNames(const std::wstring (&names)[kColumnNameCount]) = 0;
    virtual bool isRecording() = 0;
    virtual bool hasValidFix() = 0;

    // Not recording and the fix state changed (true: a valid fix), or a delayed start at a
    // valid fix was not carried out.
    vexo::Event<bool>* FixEvent() const { return fixEvent_; }
    // Recording started, or resumed when the fix came back; the value carries nothing.
    vexo::Event<std::uint32_t>* RunningEvent() const { return runningEvent_; }
    // The fix was lost while recording, or the trip ended.
    vexo::Event<std::uint32_t>* InterruptedEvent() const { return interruptedEvent_; }
    // Before a delayed start: the start is carried out only when a handler sets the answer
    // (false on entry) to true.
    vexo::Event<bool*>* StartQuestion() const { return startQuestion_; }

private:
    vexo::Event<bool>* fixEvent_ = nullptr;
    vexo::Event<std::uint32_t>* runningEvent_ = nullptr;
    vexo::Event<std::uint32_t>* interruptedEvent_ = nullptr;
    vexo::Event<bool*>* startQuestion_ = nullptr;
};
