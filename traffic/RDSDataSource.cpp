#include "traffic/RDSDataSource.h"

#include "traffic/GpsTmcReceiver.h"
#include "traffic/TMCMessageStore.h"
#include "traffic/TrafficErrors.h"

#include "platform/files/Files.h"

namespace {

constexpr DWORD kPollMs = 100;
// The receiver's health is asked every 20 polls (2 seconds).
constexpr int kHealthPolls = 20;
// A line longer than this is no group line; it is skipped to its end.
constexpr std::size_t kMaxLine = 64;

} // namespace

RDSDataSource::RDSDataSource(TMCMessageStore& store)
    : store_(store), receiverFactory_([] { return std::make_unique<GpsTmcReceiver>(); }) {
    wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    commandDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

RDSDataSource::~RDSDataSource() {
    Close();
    closeLog();
    if (wake_ != nullptr) {
        CloseHandle(wake_);
    }
    if (commandDone_ != nullptr) {
        CloseHandle(commandDone_);
    }
}

void RDSDataSource::SetReceiverFactory(ReceiverFactory factory) {
    receiverFactory_ = std::move(factory);
}

void RDSDataSource::FireStatus(DWORD status) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (statusValue_ == status) {
            return;
        }
        statusValue_ = status;
    }
    status_.emit(status);
}

DWORD RDSDataSource::GetStatus() const {
    std::lock_guard<std::mutex> guard(lock_);
    return statusValue_;
}

void RDSDataSource::Close() {
    if (thread_ != nullptr) {
        stop_ = true;
        SetEvent(wake_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    if (replayFile_ != INVALID_HANDLE_VALUE) {
        CloseHandle(replayFile_);
        replayFile_ = INVALID_HANDLE_VALUE;
    }
    CloseSerialPort();
    const bool hadInput = input_ != Input::None;
    input_ = Input::None;
    if (hadInput) {
        store_.ResetDecoder();
    }
    FireStatus(kNoInput);
}

bool RDSDataSource::Start(Input input) {
    if (wake_ == nullptr || commandDone_ == nullptr) {
        return TrafficError::Report(TrafficError::kNoResources, ErrorSeverity::Error);
    }
    input_ = input;
    stop_ = false;
    ResetLines();
    thread_ = CreateThread(nullptr, 0, &RDSDataSource::WorkerThread, this, 0, nullptr);
    if (thread_ == nullptr) {
        input_ = Input::None;
        return TrafficError::Report(TrafficError::kNoResources, ErrorSeverity::Error);
    }
    return true;
}

bool RDSDataSource::openGNSDevice(DWORD device) {
    Close();
    if (device != 1 || !receiverFactory_) {
        return TrafficError::Report(TrafficError::kNoReceiver, ErrorSeverity::Error);
    }
    return Start(Input::Device);
}

void RDSDataSource::ResetLines() {
    partial_.clear();
    overlong_ = false;
    goodLines_ = 0;
    badLines_ = 0;
}

bool RDSDataSource::openPort(int port, DWORD baudRate) {
    Close();
    if (port == -1) {
        return true;
    }
    // The name only selects an entry of the platform's table of allowed devices.
    portName_ = L"COM" + std::to_wstring(port) + L":";
    baudRate_ = baudRate;
    if (port < 0 || !OpenSerialPort()) {
        TrafficError::Report(TrafficError::kNoPort, ErrorSeverity::Error, portName_.c_str(),
                             port < 0 ? 0 : static_cast<std::uint32_t>(port));
        FireStatus(kFailed);
        return false;
    }
    if (!Start(Input::Port)) {
        CloseSerialPort();
        return false;
    }
    return true;
}

bool RDSDataSource::OpenSerialPort() {
    port_ = CreateFileW(portName_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = baudRate_;
    dcb.fBinary = 1;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    // A read returns what has arrived, or waits one poll for the first byte, so the worker
    // sees a stop request between reads.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kPollMs, 0, 0};
    if (!SetCommState(port_, &dcb) || !SetCommTimeouts(port_, &timeouts)) {
        CloseSerialPort();
        return false;
    }
    return true;
}

void RDSDataSource::CloseSerialPort() {
    if (port_ != INVALID_HANDLE_VALUE) {
        CloseHandle(port_);
        port_ = INVALID_HANDLE_VALUE;
    }
}

bool RDSDataSource::openReplayFile(const std::wstring& path) {
    Close();
    replayFile_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (replayFile_ == INVALID_HANDLE_VALUE) {
        FireStatus(kFailed);
        return TrafficError::Report(TrafficError::kNoReplayFile, ErrorSeverity::Error,
                                    path.c_str());
    }
    if (!Start(Input::Replay)) {
        CloseHandle(replayFile_);
        replayFile_ = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

DWORD RDSDataSource::WorkerThread(LPVOID self) {
    auto* source = static_cast<RDSDataSource*>(self);
    source->workerThreadId_ = GetCurrentThreadId();
    if (source->input_ == Input::Device) {
        source->RunDevice();
    } else if (source->input_ == Input::Port) {
        source->RunPort();
    } else {
        source->RunReplay();
    }
    return 0;
}

void RDSDataSource::RunReplay() {
    FireStatus(kWaiting);
    char buffer[4096];
    for (;;) {
        if (stop_) {
            return;
        }
        DWORD read = 0;
        if (!ReadFile(replayFile_, buffer, sizeof buffer, &read, nullptr) || read == 0) {
            break;
        }
        TakeBytes(buffer, read);
    }
    if (!partial_.empty()) {
        TakeLine(partial_);
        partial_.clear();
    }
    const std::uint32_t total = goodLines_ + badLines_;
    health_.emit(total == 0 ? 0 : static_cast<DWORD>(100ull * goodLines_ / total));
    FireStatus(kReplayEnded);
}

void RDSDataSource::RunPort() {
    FireStatus(kWaiting);
    DWORD lastHealth = 0xFFFFFFFFu;
    char buffer[1024];
    while (!stop_) {
        if (port_ == INVALID_HANDLE_VALUE) {
            WaitForSingleObject(wake_, kReopenMs);
            if (stop_) {
                break;
            }
            if (OpenSerialPort()) {
                ResetLines();
                FireStatus(kWaiting);
            }
            continue;
        }
        DWORD read = 0;
        if (!ReadFile(port_, buffer, sizeof buffer, &read, nullptr)) {
            // The receiver is gone: a line cut off by it is no group.
            CloseSerialPort();
            ResetLines();
            if (lastHealth != 0) {
                lastHealth = 0;
                health_.emit(0);
            }
            FireStatus(kFailed);
            continue;
        }
        if (read == 0) {
            continue;
        }
        TakeBytes(buffer, read);
        // The health first: a listener of the status finds it current.
        const std::uint32_t total = goodLines_ + badLines_;
        if (total > 0) {
            const DWORD health = static_cast<DWORD>(100ull * goodLines_ / total);
            if (health != lastHealth) {
                lastHealth = health;
                health_.emit(health);
            }
        }
        if (goodLines_ > 0) {
            FireStatus(kReceiving);
        }
    }
}

void RDSDataSource::RunDevice() {
    std::unique_ptr<IRdsReceiver> receiver = receiverFactory_();
    if (!receiver || !receiver->Open()) {
        FireStatus(kFailed);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        deviceOpen_ = true;
    }
    openReceiver_ = receiver.get();
    FireStatus(kWaiting);
    DWORD lastHealth = 0xFFFFFFFFu;
    char buffer[1024];
    for (int poll = 0; !stop_; ++poll) {
        RunPendingCommand(receiver.get());
        const int read = receiver->ReadTMC(buffer, sizeof buffer);
        if (read < 0) {
            FireStatus(kWaiting);
        } else if (read > 0) {
            TakeBytes(buffer, static_cast<std::size_t>(read));
            if (goodLines_ > 0) {
                FireStatus(kReceiving);
            }
        }
        if (poll % kHealthPolls == 0) {
            const DWORD health = receiver->GetRdsHealth();
            if (health != lastHealth) {
                lastHealth = health;
                health_.emit(health);
            }
        }
        if (read <= 0) {
            WaitForSingleObject(wake_, kPollMs);
        }
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        deviceOpen_ = false;
    }
    openReceiver_ = nullptr;
    RunPendingCommand(nullptr);
    receiver->Close();
}

void RDSDataSource::RunPendingCommand(IRdsReceiver* receiver) {
    DWORD command[3];
    std::uint32_t serial = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!commandPending_) {
            return;
        }
        commandPending_ = false;
        serial = commandSerial_;
        std::copy(std::begin(command_), std::end(command_), command);
    }
    const DWORD result =
        receiver != nullptr && receiver->ControlTuner(command[0], command[1], command[2]) ? 1 : 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        commandResult_ = result;
        doneSerial_ = serial;
    }
    SetEvent(commandDone_);
}

DWORD RDSDataSource::sendCommand(DWORD command, DWORD parameter, DWORD value) {
    std::uint32_t serial = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!deviceOpen_) {
            return 0;
        }
        serial = ++commandSerial_;
        command_[0] = command;
        command_[1] = parameter;
        command_[2] = value;
        commandPending_ = true;
    }
    if (GetCurrentThreadId() == workerThreadId_) {
        // A listener of the worker's events: waiting would wait for this thread itself.
        RunPendingCommand(openReceiver_);
        std::lock_guard<std::mutex> guard(lock_);
        return doneSerial_ == serial ? commandResult_ : 0;
    }
    SetEvent(wake_);
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        const DWORD left = waited >= kCommandTimeoutMs ? 0 : kCommandTimeoutMs - waited;
        WaitForSingleObject(commandDone_, left);
        std::lock_guard<std::mutex> guard(lock_);
        if (doneSerial_ == serial) {
            return commandResult_;
        }
        if (left == 0) {
            if (commandPending_ && commandSerial_ == serial) {
                commandPending_ = false; // not taken: withdrawn
            }
            TrafficError::Report(TrafficError::kCommandTimedOut, ErrorSeverity::Error, L"",
                                 command);
            return 0;
        }
    }
}

void RDSDataSource::TakeBytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            if (overlong_) {
                ++badLines_;
                if (testLogMask(kLogBadLines)) {
                    Log("bad: overlong line\n");
                }
            } else {
                TakeLine(partial_);
            }
            partial_.clear();
            overlong_ = false;
        } else if (!overlong_) {
            if (partial_.size() >= kMaxLine) {
                overlong_ = true;
                partial_.clear();
            } else {
                partial_.push_back(c);
            }
        }
    }
}

void RDSDataSource::TakeLine(const std::string& line) {
    RdsGroup group;
    if (!ParseRdsGroupLine(line, group)) {
        if (line.empty() || line == "\r") {
            return;
        }
        ++badLines_;
        if (testLogMask(kLogBadLines)) {
            Log("bad: " + line + "\n");
        }
        return;
    }
    ++goodLines_;
    if (testLogMask(kLogGroups)) {
        Log(FormatRdsGroupLine(group));
    }
    store_.ReceiveGroup(group);
    if (input_ == Input::Replay && goodLines_ == 1) {
        FireStatus(kReceiving);
    }
}

void RDSDataSource::setMode(DWORD mode) {
    std::lock_guard<std::mutex> guard(lock_);
    mode_ = mode;
}

DWORD RDSDataSource::getMode() const {
    std::lock_guard<std::mutex> guard(lock_);
    return mode_;
}

void RDSDataSource::queueData(DWORD first, DWORD second) {
    RdsGroup group;
    group.blocks[0] = static_cast<std::uint16_t>(first & 0xFFFF);
    group.blocks[1] = static_cast<std::uint16_t>(first >> 16);
    group.blocks[2] = static_cast<std::uint16_t>(second & 0xFFFF);
    group.blocks[3] = static_cast<std::uint16_t>(second >> 16);
    if (testLogMask(kLogGroups)) {
        Log(FormatRdsGroupLine(group));
    }
    store_.ReceiveGroup(group);
}

void RDSDataSource::SetLogPath(const std::wstring& path) {
    closeLog();
    std::lock_guard<std::mutex> guard(lock_);
    logPath_ = path;
}

void RDSDataSource::setLogMask(DWORD mask) {
    std::lock_guard<std::mutex> guard(lock_);
    logMask_ = mask;
}

bool RDSDataSource::testLogMask(DWORD bits) const {
    std::lock_guard<std::mutex> guard(lock_);
    return (logMask_ & bits) != 0;
}

void RDSDataSource::Log(const std::string& line) {
    std::lock_guard<std::mutex> guard(lock_);
    if (logPath_.empty()) {
        return;
    }
    if (logFile_ == INVALID_HANDLE_VALUE) {
        logFile_ =
            CreateFileW(logPath_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (logFile_ == INVALID_HANDLE_VALUE) {
            return;
        }
        SetFilePointer(logFile_, 0, nullptr, FILE_END);
    }
    DWORD written = 0;
    WriteFile(logFile_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void RDSDataSource::closeLog() {
    std::lock_guard<std::mutex> guard(lock_);
    if (logFile_ != INVALID_HANDLE_VALUE) {
        CloseHandle(logFile_);
        logFile_ = INVALID_HANDLE_VALUE;
    }
}
