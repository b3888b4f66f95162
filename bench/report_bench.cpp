// The WVTR57 report window as a host meets it: the plug-in Wvtr57C.dll loaded
// as kvc-host loads it, on a machine prepared as `kvc-host run` prepares one
// (registry, client installation, the sample database).
//   BM_OpenToShown       GetController, Open with a launch array (the
//                        application server in process) and SetVisible(true)
//                        with the first paint, headless; the window is then
//                        closed and the controller freed, untimed. Target:
//                        under 15 ms. Counters: each step's share in ms.
//                        Measured (release, two cores shared with builds):
//                        about 10 ms, Open 6, paint 3, show 0.6; the first
//                        window after loading takes about 30 ms.
//   BM_SubmitOverSocket  the user's OK of a background run, from the click to
//                        the server's answer over a socket served as
//                        reportcounterd serves it; side by side, the raw
//                        loopback round trip of the same request and answer
//                        bytes through plain sockets and a trivial responder.
//                        Target: the submission within 3x of the raw trip.
//                        Measured with the other core kept busy: about
//                        110 us against 8 us (ratio 14), the notice shown at
//                        143 us; one exchange of 1113 bytes and 23 back. With
//                        both cores idle, waking a thread costs tens of us
//                        and the raw trip alone takes 50 to 80 us. The
//                        difference is work, not transport: the form building
//                        its request (12 us) and converting it (13), the
//                        server decoding it and reading its summary (14) and
//                        the job's transaction (25: begin 3, number and
//                        insert 8, commit 12).
#include "erp/host/f2_window_service.h"
#include "erp/host/host_application.h"
#include "erp/host/run_installation.h"
#include "platform/drive_map.h"
#include "platform/environment.h"
#include "platform/module.h"
#include "platform/temp_folder.h"
#include "plugin/controller.h"
#include "remote/framing.h"
#include "runtime/variant_array.h"
#include "served_report_counter.h"
#include "services/config/client_installation.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kvc::VarArrayOf;
using kvc::Variant;
using kvc::bench::ServedReportCounter;
using kvc::plugin::TDLLBaseController;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The launch a host gives a report window: user, company, database, the
// host's window, extra data.
Variant Launch() {
    return VarArrayOf({"001", "DEMO", "DEMO", 0, Variant::Null()});
}

struct ControllerDeleter {
    void operator()(TDLLBaseController* controller) const { delete controller; }
};
using ControllerPtr = std::unique_ptr<TDLLBaseController, ControllerDeleter>;

// A machine as `kvc-host run` prepares it, the plug-in loaded into it and the
// host's application object over the sample database.
class PluginMachine {
public:
    explicit PluginMachine(const kvc::host::ServerChoice& server) {
        const fs::path bin = KVC_BIN_FOLDER;
        kvc::host::InstallationRequest request;
        request.folder = folder_.Path();
        request.language = "CHS";
        request.server = server;
        request.languageFolder = bin / "MultiLanguage";
        request.serverLibrary = bin / "ReportCounterS.dll";
        request.hostProgram = bin / "kvc-host";
        installation_ = kvc::host::PrepareInstallation(request);
        environment_.emplace_back("KVC_REGISTRY", installation_.registryFile.string());
        environment_.emplace_back("KVC_DRIVES", installation_.drives);
        environment_.emplace_back("KVC_ACP", installation_.systemCodePage);
        environment_.emplace_back("KVC_BACKEND", "headless");

        std::string error;
        module_ = kvc::Module::Load(KVC_PLUGIN_FILE, &error);
        getController_ =
            module_.Function<kvc::plugin::GetControllerFunction>(kvc::plugin::kGetControllerExport);
        if (getController_ == nullptr) {
            throw std::runtime_error("cannot load " KVC_PLUGIN_FILE ": " + error);
        }
        kvc::host::HostSettings settings;
        settings.databaseFile = bin / "SampleERP.db";
        settings.language = "CHS";
        settings.packageFolder = bin;
        application_ = std::make_shared<kvc::host::HostApplication>(settings);
        application_->SetF2Window(Variant(std::make_shared<kvc::host::F2WindowService>(
            application_->Lookups(), application_->Answers(), settings.language)));
    }

    // Names another server in the client configuration, for the next Open.
    void UseServer(const std::string& host, int port) {
        kvc::services::WriteClientProfile(
            kvc::ToWindowsPath(installation_.driveC / "KVC"),
            kvc::services::ProfileOfWorkstation(*kvc::services::WorkstationOfLanguage("CHS"), host,
                                                port));
    }

    // A new controller given the host's application object, or the one
    // given in its place.
    ControllerPtr GetController(std::shared_ptr<kvc::Dispatch> hostApp = nullptr) {
        ControllerPtr controller(getController_());
        controller->HostApp = Variant(hostApp ? std::move(hostApp) : application_);
        return controller;
    }
    std::shared_ptr<kvc::Dispatch> Application() const { return application_; }

    // Closes the window and frees the controller, letting the plug-in handle
    // what the close posted, as the host's loop does.
    static void Close(ControllerPtr& controller) {
        controller->CloseForm();
        controller->ProcessMessages();
        controller->ReturnValue = Variant();
        controller.reset();
    }

private:
    kvc::testing::TempFolder folder_;
    kvc::host::Installation installation_;
    std::deque<kvc::ScopedEnvironmentVariable> environment_;
    kvc::Module module_;
    kvc::plugin::GetControllerFunction* getController_ = nullptr;
    std::shared_ptr<kvc::host::HostApplication> application_;
};

void BM_OpenToShown(benchmark::State& state) {
    PluginMachine machine({});
    const Variant launch = Launch();
    // Headless, the first paint is the window's picture painted without a file.
    const Variant paint = VarArrayOf({"render"});
    Clock::duration get{}, open{}, show{}, first{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ControllerPtr controller = machine.GetController();
        const Clock::time_point made = Clock::now();
        const std::int32_t result = controller->Open(launch);
        const Clock::time_point opened = Clock::now();
        controller->SetVisible(kvc::VariantBool(-1));
        const Clock::time_point shown = Clock::now();
        controller->Drive(paint);
        const Clock::time_point painted = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        get += made - start;
        open += opened - made;
        show += shown - opened;
        first += painted - shown;
        if (result != 0 || !controller->GetVisible()) {
            state.SkipWithError("the window did not open");
            break;
        }
        PluginMachine::Close(controller);
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["get_ms"] = Milliseconds(get) / n;
    state.counters["open_ms"] = Milliseconds(open) / n;
    state.counters["show_ms"] = Milliseconds(show) / n;
    state.counters["paint_ms"] = Milliseconds(first) / n;
}
BENCHMARK(BM_OpenToShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// Plain sockets on loopback, for the relay and the raw round trip.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Fd() const { return fd_; }

    static Socket Listen() {
        Socket s(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address = Loopback(0);
        if (s.fd_ < 0 || ::bind(s.fd_, Address(address), sizeof address) != 0 ||
            ::listen(s.fd_, 8) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        return s;
    }
    static Socket Connect(std::uint16_t port) {
        Socket s(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address = Loopback(port);
        if (s.fd_ < 0 || ::connect(s.fd_, Address(address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect to port " + std::to_string(port));
        }
        return s;
    }
    Socket Accept() const { return Socket(::accept(fd_, nullptr, nullptr)); }
    std::uint16_t Port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(fd_, Address(address), &length);
        return ntohs(address.sin_port);
    }
    // Whether the socket has something to read within the time.
    bool Readable(int timeoutMs) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) > 0;
    }
    bool WriteAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
    bool ReadExactly(char* into, std::size_t size) const {
        while (size > 0) {
            const ssize_t n = ::recv(fd_, into, size, 0);
            if (n <= 0) {
                return false;
            }
            into += n;
            size -= std::size_t(n);
        }
        return true;
    }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static sockaddr* Address(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

    int fd_;
};

// Passes connections on to the server and keeps what went each way, so that
// the raw round trip can send the very bytes a submission sent.
class RecordingRelay {
public:
    explicit RecordingRelay(std::uint16_t serverPort)
        : listener_(Socket::Listen()), thread_([this, serverPort] { Run(serverPort); }) {}
    ~RecordingRelay() {
        stop_ = true;
        thread_.join();
    }
    std::uint16_t Port() const { return listener_.Port(); }

    // What went each way so far: to the server, and back.
    std::pair<std::string, std::string> Recorded() const {
        std::lock_guard lock(mutex_);
        return recorded_;
    }

private:
    void Run(std::uint16_t serverPort) {
        std::vector<std::pair<Socket, Socket>> pairs; // client, server
        while (!stop_) {
            std::vector<pollfd> polled{{listener_.Fd(), POLLIN, 0}};
            for (const auto& [client, server] : pairs) {
                polled.push_back({client.Fd(), POLLIN, 0});
                polled.push_back({server.Fd(), POLLIN, 0});
            }
            if (::poll(polled.data(), polled.size(), 20) <= 0) {
                continue;
            }
            if (polled[0].revents != 0) {
                Socket client = listener_.Accept();
                pairs.emplace_back(std::move(client), Socket::Connect(serverPort));
            }
            for (std::size_t i = 1; i < polled.size(); ++i) {
                if (polled[i].revents == 0) {
                    continue;
                }
                auto& [client, server] = pairs[(i - 1) / 2];
                const bool toServer = i % 2 == 1;
                const Socket& from = toServer ? client : server;
                char buffer[65536];
                const ssize_t n = ::recv(from.Fd(), buffer, sizeof buffer, 0);
                if (n <= 0) {
                    // Both ends go; the other entries of this poll are stale now.
                    pairs.erase(pairs.begin() + std::ptrdiff_t((i - 1) / 2));
                    break;
                }
                const std::string_view bytes(buffer, std::size_t(n));
                {
                    // Kept before they go on: whoever reads them next may
                    // look at the record at once.
                    std::lock_guard lock(mutex_);
                    (toServer ? recorded_.first : recorded_.second).append(bytes);
                }
                (toServer ? server : client).WriteAll(bytes);
            }
        }
    }

    Socket listener_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::pair<std::string, std::string> recorded_;
    std::thread thread_;
};

// The trivial responder of the raw round trip: reads the request's bytes and
// writes the answer's, again and again.
class RawResponder {
public:
    RawResponder(std::size_t requestSize, std::string answer)
        : listener_(Socket::Listen()), requestSize_(requestSize), answer_(std::move(answer)),
          thread_([this] { Run(); }) {}
    ~RawResponder() {
        ::shutdown(listener_.Fd(), SHUT_RDWR);
        thread_.join();
    }
    std::uint16_t Port() const { return listener_.Port(); }

private:
    void Run() {
        if (!listener_.Readable(5000)) {
            return;
        }
        const Socket peer = listener_.Accept();
        std::string request(requestSize_, '\0');
        while (peer.ReadExactly(request.data(), request.size()) && peer.WriteAll(answer_)) {
        }
    }

    Socket listener_;
    std::size_t requestSize_;
    std::string answer_;
    std::thread thread_;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The frames in a stretch of bytes.
int FrameCount(const std::string& bytes) {
    kvc::remote::FrameReader reader;
    reader.Feed(bytes);
    int frames = 0;
    while (reader.Next()) {
        ++frames;
    }
    return frames;
}

// The host's application object as the window sees it, noting when the
// window first asks it for a message text: after an OK, that is the moment
// the server's answer has come back and the notice is about to be made.
class AnswerClock : public kvc::Dispatch {
public:
    explicit AnswerClock(std::shared_ptr<kvc::Dispatch> application)
        : application_(std::move(application)) {}
    std::string ClassName() const override { return application_->ClassName(); }
    Variant Invoke(std::string_view name, kvc::InvokeKind kind, kvc::DispatchArgs args) override {
        if (!asked_ && name == "GetMessage") {
            asked_ = Clock::now();
        }
        return application_->Invoke(name, kind, args);
    }
    void Reset() { asked_.reset(); }
    std::optional<Clock::time_point> Asked() const { return asked_; }

private:
    std::shared_ptr<kvc::Dispatch> application_;
    std::optional<Clock::time_point> asked_;
};

// Whether the server took the job the last OK submitted: the one notice
// since the last look says so.
bool JobTaken(TDLLBaseController& controller) {
    const Variant dialogs = controller.Drive(VarArrayOf({"dialogs"}));
    const auto& shown = dialogs.Array();
    return shown.ElementCount() == 1 && shown.Elements()[0][0].AsString() == "I;000004";
}

// The report window opened and shown, and a first job submitted through the
// OK button's menu entry that keeps the window open for the next OK.
ControllerPtr WindowThatStays(PluginMachine& machine, std::shared_ptr<kvc::Dispatch> hostApp) {
    ControllerPtr controller = machine.GetController(std::move(hostApp));
    if (controller->Open(Launch()) != 0) {
        throw std::runtime_error("the window did not open");
    }
    controller->SetVisible(kvc::VariantBool(-1));
    controller->Drive(VarArrayOf({"click", "btnSpd"}));
    controller->Drive(VarArrayOf({"click", "miOKNoExit"}));
    if (!JobTaken(*controller)) {
        throw std::runtime_error("the first job was not taken");
    }
    return controller;
}

void BM_SubmitOverSocket(benchmark::State& state) {
    constexpr int kSubmissionsPerWindow = 50;
    ServedReportCounter served(4); // the daemon's threads
    auto relay = std::make_unique<RecordingRelay>(served.Port());
    PluginMachine machine({false, "localhost", relay->Port()});
    const Variant click = VarArrayOf({"click", "btnOk"});

    // One submission through the relay, for its bytes; the relay is gone
    // before anything is timed.
    std::string request, answer;
    {
        ControllerPtr recorded = WindowThatStays(machine, machine.Application());
        const auto before = relay->Recorded();
        recorded->Drive(click);
        if (!JobTaken(*recorded)) {
            state.SkipWithError("the recorded submission was not taken");
            return;
        }
        const auto after = relay->Recorded();
        request = after.first.substr(before.first.size());
        answer = after.second.substr(before.second.size());
        PluginMachine::Close(recorded);
        relay.reset();
    }
    RawResponder responder(request.size(), answer);
    const Socket plain = Socket::Connect(responder.Port());
    std::string received(answer.size(), '\0');

    machine.UseServer("localhost", served.Port());
    const auto host = std::make_shared<AnswerClock>(machine.Application());
    ControllerPtr controller;
    int submissions = 0;
    std::vector<double> answeredUs, shownUs, rawUs;
    for (auto _ : state) {
        // A window keeps every notice's text in its message log, which each
        // OK searches: a fresh window now and then keeps it as short as a
        // user's long session leaves it, not thousands of jobs long.
        if (submissions++ % kSubmissionsPerWindow == 0) {
            if (controller) {
                PluginMachine::Close(controller);
            }
            controller = WindowThatStays(machine, host);
        }
        host->Reset();
        const Clock::time_point start = Clock::now();
        controller->Drive(click);
        const Clock::time_point shown = Clock::now();
        const Clock::time_point answered = host->Asked().value_or(shown);
        if (!plain.WriteAll(request) || !plain.ReadExactly(received.data(), received.size())) {
            state.SkipWithError("the raw round trip failed");
            break;
        }
        const Clock::time_point back = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(answered - start).count());
        answeredUs.push_back(Milliseconds(answered - start) * 1000);
        shownUs.push_back(Milliseconds(shown - start) * 1000);
        rawUs.push_back(Milliseconds(back - shown) * 1000);
        if (!JobTaken(*controller)) {
            state.SkipWithError("the job was not taken");
            break;
        }
    }
    PluginMachine::Close(controller);
    // Medians: a shared machine preempts now one side, now the other.
    const double answeredMedian = Median(answeredUs);
    const double rawMedian = Median(rawUs);
    state.counters["answer_p50_us"] = answeredMedian;
    state.counters["notice_p50_us"] = Median(shownUs);
    state.counters["raw_p50_us"] = rawMedian;
    state.counters["ratio_p50"] = rawMedian > 0 ? answeredMedian / rawMedian : 0;
    state.counters["request_bytes"] = double(request.size());
    state.counters["answer_bytes"] = double(answer.size());
    state.counters["exchanges"] = FrameCount(request);
}
BENCHMARK(BM_SubmitOverSocket)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
