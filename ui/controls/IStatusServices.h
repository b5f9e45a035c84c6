#pragma once
// What the status controls of the title bars follow and open: the document's power status,
// the navigation library's GPS and TMC managers (reached through the document), and the
// dialogs subsystem's message box, GPS dialog and TMC dialog. The shell registers its
// object once the document exists; until then the controls show their initial state.

#include "navlib/records/GPSInfo.h"
#include "navlib/records/TMCStatus.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>

class CWnd;

// Handlers may be called on the source's own thread. Subscribe answers an id for
// Unsubscribe; when Unsubscribe returns the handler is not running and is never called
// again.
template <class Value> class IStatusSource {
public:
    using Handler = std::function<void(const Value&)>;
    virtual ~IStatusSource() = default;
    virtual int Subscribe(Handler handler) = 0;
    virtual void Unsubscribe(int id) = 0;
};

// The document's power thread reports once a second.
struct PowerStatus {
    // 2 on battery, 3 on external power and not charging, 4 charging.
    int powerState = 1;
    // 2 high, 4 low, 5 critical.
    int level = 1;
};

class IGpsStatusSource : public IStatusSource<GPSInfo> {
public:
    virtual GPSInfo getGPSInfo() = 0;
    // True while a recorded GPS log replays.
    virtual bool isPortOpen() = 0;
};

class ITmcStatusSource : public IStatusSource<TMCStatus> {
public:
    virtual TMCStatus getStatus() = 0;
};

// A dialog of the dialogs subsystem, run modally.
class IModalDialog {
public:
    virtual ~IModalDialog() = default;
    virtual INT_PTR DoModal() = 0;
};

class IGpsDialog : public IModalDialog {
public:
    // The handler of the GPS manager's status event while the dialog runs.
    virtual void SetGpsInfo(const GPSInfo& info) = 0;
};

class IStatusServices {
public:
    virtual ~IStatusServices() = default;

    // Null when there is none (yet).
    virtual IStatusSource<PowerStatus>* GetPowerStatus() = 0;
    virtual IGpsStatusSource* GetGPSManager() = 0;
    virtual ITmcStatusSource* GetTMCManager() = 0;

    // The skinned message box with string textId of the language resources and one OK
    // button (parent may be null); 1 for OK.
    virtual INT_PTR MessageBox(CWnd* parent, UINT textId) = 0;
    virtual std::unique_ptr<IGpsDialog> CreateGpsDialog(CWnd* parent) = 0;
    virtual std::unique_ptr<IModalDialog> CreateTmcDialog(CWnd* parent, ITmcStatusSource* tmc) = 0;

    // The registered services, or null.
    static IStatusServices* Get();
    // Registers the services (null removes them); the object must outlive its
    // registration.
    static void Set(IStatusServices* services);
};
