/*
 * Sets up a whole program for view tests on a temporary device root and takes it down again. The
 * constructor writes string tables, preferences and a skin first, then opens the document, which
 * brings up the frame, and last points the controls at its own style. The destructor closes the
 * frame before it resets the process-wide settings. The pump helpers stand in for the message
 * loop.
 */
#include "tests/support/ui/views/ProgramBed.h"

#include "tests/support/ui/controls/TestSkin.h"

#include "platform/kernel/Kernel.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/resources/Resources.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "ui/controls/CLayoutResolution.h"
#include "ui/controls/CSkinButton.h"
#include "ui/controls/CSkinStatic.h"
#include "ui/views/CBaseView.h"
#include "ui/views/CMapView.h"

namespace test_support {

namespace {

const wchar_t* const kSkins = L"\\Storage Card\\Skins";
} // namespace

// Empties the queue and returns without waiting. A WM_QUIT is taken out like the rest and does not
// end the loop.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Gives up after 3000 rounds of at most 10 ms waiting each, so about 30 seconds on a quiet queue
// and sooner when messages keep arriving.
bool PumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 3000; ++i) {
        PumpMessages();
        if (condition())
            return true;
        // The timeout lets a condition that another thread changes without a message be noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return condition();
}

TextModule::TextModule(const std::string& table) {
    static int modules = 0;
    // The handle is only a key for the string table: the first object gets 0x7E5701, the next
    // 0x7E5702, so tables do not replace each other.
    handle_ = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7E5700 + ++modules));
    platform::SetStringTable(handle_, table);
}

TextModule::~TextModule() {
    platform::RemoveStringTable(handle_);
}

void WriteScreenSkin(const DeviceFiles& root, const std::wstring& skinsFolder) {
    TestSkin skin(skinsFolder, L"Day");
    skin.Style()
        .Set(L"WINDOWPOPUP", L"Surface", L"C0C0C0")
        .Set(L"WINDOWPOPUP", L"Border", L"FF0000")
        .Set(L"STATICTEXT", L"Text", L"000000")
        .Set(L"STATICTEXT", L"Font", L"Normal")
        .Set(L"BUTTONSTANDARD", L"TextNormal", L"FFFFFF")
        .Set(L"BUTTONSTANDARD", L"TextFocus", L"00FFFF")
        .Set(L"BUTTONSTANDARD", L"TextPressed", L"FFFFFF")
        .Set(L"BUTTONSTANDARD", L"TextDisabled", L"A0A0A0")
        .Set(L"BUTTONSTANDARD", L"SurfaceNormal", L"800000")
        .Set(L"BUTTONSTANDARD", L"SurfaceFocus", L"800000")
        .Set(L"BUTTONSTANDARD", L"SurfacePressed", L"400000")
        .Set(L"BUTTONSTANDARD", L"SurfaceDisabled", L"404040")
        .Set(L"BUTTONSTANDARD", L"Alpha", L"1.0")
        .Set(L"FONT", L"Normal_FACE", L"Arial")
        .Set(L"FONT", L"Normal_SIZE", 11)
        .Set(L"BITMAP", L"OTHER", L"other.bmp")
        .Set(L"BITMAP", L"OTHERLANDSCAPE", L"otherwide.bmp");
    skin.AddBitmap(L"other.bmp", TestSkin::FramedPicture(8, 8, 0x406080), false);
    skin.AddBitmap(L"otherwide.bmp", TestSkin::FramedPicture(8, 4, 0x804060), false);
    // Unlike the two pictures above, this one has no BITMAP entry in the style.
    skin.AddBitmap(L"named.bmp", TestSkin::FramedPicture(4, 4, 0x208020), false);
    skin.Write(root);
}

ProgramBed::ProgramBed(const std::string& hardwareKeys, CStrVanDoc::NavLibFactory factory,
                       const std::function<void(TempDeviceRoot&)>& prepare) {
    platform::SetStringTable(nullptr, "65008 \\\\Config\\\\");
    platform::SetDialogTemplates(nullptr, "dialog 148 160 120 \"\"\n");
    // Not a first start: the first-run assistant would wait for the driver.
    root_.WriteHostFile(L"\\Config\\prefs.ini",
                        "[StrVan]\r\nfirstrun=0\r\n[HardwareKeys]\r\n" + hardwareKeys);
    WriteScreenSkin(root_, kSkins);
    style_.Load(kSkins, L"Day");
    // Runs after style_ is loaded but before the document opens, so files written here are in
    // place for the document.
    if (prepare)
        prepare(root_);
    CStrVanDoc::SetNavLibFactory(factory ? factory : &RecordingNavLibCore::Make);
    CBaseView::RegisterViewClasses();
    template_ = std::make_unique<CSingleDocTemplate>(
        128, RUNTIME_CLASS(CStrVanDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMapView));
    // A null path makes a new, empty document.
    document_ = dynamic_cast<CStrVanDoc*>(template_->OpenDocumentFile(nullptr, false));
    frame_ = dynamic_cast<CMainFrame*>(app_.m_pMainWnd);
    // Shown, as the program shows it: a window is visible only while its frame is.
    if (frame_ != nullptr)
        frame_->ShowWindow(SW_SHOW);
    // After the document, which sets the skin it loads itself.
    CSkinButton::SetSkinStyle(&style_);
    CSkinStatic::SetSkinStyle(&style_);
    CBaseView::SetSkinStyle(&style_);
    PumpMessages();
}

ProgramBed::~ProgramBed() {
    // The application's pointer is tested because a test may have closed the frame already.
    if (app_.m_pMainWnd != nullptr) {
        frame_->SetStartupComplete();
        SendMessageW(frame_->m_hWnd, WM_CLOSE, 0, 0);
    }
    PumpMessages();
    for (int i = 0; i < static_cast<int>(ShellView::Count); ++i)
        ShellViewClasses::Register(static_cast<ShellView>(i), nullptr);
    CStrVanDoc::SetNavLibFactory(nullptr);
    RecordingNavLibCore::Calls().clear();
    // These shared pointers refer to the member style_ and would dangle once the bed is gone.
    CSkinButton::SetSkinStyle(nullptr);
    CSkinStatic::SetSkinStyle(nullptr);
    CBaseView::SetSkinStyle(nullptr);
    platform::RemoveDialogTemplates(nullptr);
    platform::RemoveStringTable(nullptr);
}

void ProgramBed::WriteLayout(const std::wstring& fileName, const std::string& text) {
    // Folder and name are joined as they are, with no separator added.
    root_.WriteHostFile(GetLayoutFolder() + fileName, text);
}

} // namespace test_support
