#pragma once
// What the view tests run on: messages pumped, a language module of texts, and the program
// without its start-up (document, main frame with the real views, hardware keys, a skin).

#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "ui/controls/CSkinStyle.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CStrVanDoc.h"

#include <functional>
#include <memory>
#include <string>

namespace test_support {

// Dispatches every queued message of the thread.
void PumpMessages();
// Waits (bounded, pumping) until the condition holds; answers whether it did.
bool PumpUntil(const std::function<bool()>& condition);

// A language resource library of the given string table ("<id> <text>" lines) for as long
// as the object lives.
class TextModule {
public:
    explicit TextModule(const std::string& table);
    ~TextModule();
    TextModule(const TextModule&) = delete;
    TextModule& operator=(const TextModule&) = delete;
    HINSTANCE Handle() const { return handle_; }

private:
    HINSTANCE handle_;
};

// The skin of the screen tests: grey popups framed in blue, black static text, buttons
// dark blue with white text (yellow when focused), Arial 11; the backgrounds of other
// screens "other.bmp" (portrait) and "otherwide.bmp" (landscape), and "named.bmp".
void WriteScreenSkin(const DeviceFiles& root, const std::wstring& skinsFolder);

// The program without its start-up: a device root with "\Config\prefs.ini" (not a first
// start, its [HardwareKeys] as given), the popup template 148, the skin loaded for every control
// and view, and the document and main frame with the views of the program.
class ProgramBed {
public:
    // The document's facade comes from the factory (RecordingNavLibCore without one);
    // prepare writes into the device root before the document opens.
    explicit ProgramBed(const std::string& hardwareKeys = "",
                        CStrVanDoc::NavLibFactory factory = nullptr,
                        const std::function<void(TempDeviceRoot&)>& prepare = nullptr);
    virtual ~ProgramBed();
    ProgramBed(const ProgramBed&) = delete;
    ProgramBed& operator=(const ProgramBed&) = delete;

    CMainFrame* Frame() const { return frame_; }
    CStrVanDoc* Document() const { return document_; }
    TempDeviceRoot& Root() { return root_; }
    CSkinStyle& Style() { return style_; }
    // Writes a layout file of the layout folder.
    void WriteLayout(const std::wstring& fileName, const std::string& text);

private:
    TempDeviceRoot root_;
    CSkinStyle style_;
    CWinApp app_;
    std::unique_ptr<CSingleDocTemplate> template_;
    CStrVanDoc* document_ = nullptr;
    CMainFrame* frame_ = nullptr;
};

} // namespace test_support
