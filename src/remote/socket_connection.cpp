/*
 * Implements the connection component: its published properties and events, setters that end an
 * open link when the target changes, and connecting either straight to Address or Host or through
 * an object broker. Open and Close both go through SetConnected, which only records the value
 * while a definition is loading and leaves applying it to Loaded. DoConnect and DoDisconnect
 * bracket the work with the Before and After events. link_ and appServer_ are the shared state:
 * OpenServer sets both only once the server object exists, and every disconnect clears both.
 */
#include "remote/socket_connection.h"

#include "remote/app_server_provider.h"
#include "remote/object_broker.h"
#include "remote/rpc_connection.h"
#include "runtime/dispatch.h"
#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"
#include "toolkit/data/data_set.h"

#include <algorithm>

namespace kvc::remote {

// Publishes the properties and events under these names; because Connected is set through
// SetConnected, a value read while loading is held until Loaded.
KVC_REGISTER_CLASS(TSocketConnection) {
    c.Property("Address", &TSocketConnection::GetAddress, &TSocketConnection::SetAddress);
    c.Property("Connected", &TSocketConnection::GetConnected, &TSocketConnection::SetConnected);
    c.Property("Host", &TSocketConnection::GetHost, &TSocketConnection::SetHost);
    c.Property("ObjectBroker", &TSocketConnection::GetObjectBroker,
               &TSocketConnection::SetObjectBroker);
    c.Property("Port", &TSocketConnection::GetPort, &TSocketConnection::SetPort);
    c.Property("ServerGUID", &TSocketConnection::GetServerGUID, &TSocketConnection::SetServerGUID);
    c.Property("ServerName", &TSocketConnection::GetServerName, &TSocketConnection::SetServerName);
    c.Event("AfterConnect", &TSocketConnection::AfterConnect);
    c.Event("AfterDisconnect", &TSocketConnection::AfterDisconnect);
    c.Event("BeforeConnect", &TSocketConnection::BeforeConnect);
    c.Event("BeforeDisconnect", &TSocketConnection::BeforeDisconnect);
}

// Port starts at kDefaultSocketPort and both timeouts at RpcConnection's defaults; the timeouts
// are read only when a link is made.
TSocketConnection::TSocketConnection()
    : port_(kDefaultSocketPort), connectTimeout_(RpcConnection::kDefaultConnectTimeout),
      callTimeout_(RpcConnection::kDefaultCallTimeout) {}

TSocketConnection::~TSocketConnection() = default;

void TSocketConnection::BeforeDestruction() {
    // Quietly: the events' targets may be going away with the owner.
    appServer_ = Variant();
    // The server object is let go before the link closes, the same order DoDisconnect uses.
    if (link_) {
        link_->Close();
        link_.reset();
    }
    TComponent::BeforeDestruction();
}

// While loading, setters only store values; otherwise an existing link is closed through Close, so
// the disconnect events fire.
void TSocketConnection::TargetChanged() {
    if (!IsLoading() && link_) {
        Close();
    }
}

// TargetChanged runs before the new value is stored, so the old link is closed while the old
// target is still recorded. An empty value leaves Host alone: with Host "srv", SetAddress("")
// keeps "srv" and ConnectDirect still uses it.
void TSocketConnection::SetAddress(const std::string& value) {
    TargetChanged();
    if (!value.empty()) {
        host_.clear();
    }
    address_ = value;
}

void TSocketConnection::SetHost(const std::string& value) {
    TargetChanged();
    if (!value.empty()) {
        address_.clear();
    }
    host_ = value;
}

// The range check comes before TargetChanged, so a refused value leaves both the link and port_ as
// they were. Zero passes the check.
void TSocketConnection::SetPort(int value) {
    if (value < 0 || value > 65535) {
        throw EInvalidOperation(Label() + ": " + std::to_string(value) + " is not a port");
    }
    TargetChanged();
    port_ = value;
}

void TSocketConnection::SetServerName(const std::string& value) {
    TargetChanged();
    serverName_ = value;
}

void TSocketConnection::SetServerGUID(const std::string& value) {
    TargetChanged();
    serverGuid_ = value;
}

// Setting the same broker again returns before TargetChanged and keeps the link open.
// FreeNotification on the new broker lets Notification clear broker_ when that broker is
// destroyed.
void TSocketConnection::SetObjectBroker(TCustomObjectBroker* value) {
    if (value == broker_) {
        return;
    }
    TargetChanged();
    if (broker_ != nullptr) {
        RemoveFreeNotification(broker_);
    }
    broker_ = value;
    if (broker_ != nullptr) {
        FreeNotification(broker_);
    }
}

void TSocketConnection::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A removed broker is only forgotten; a link made through it stays open.
    if (operation == opRemove && component == broker_) {
        broker_ = nullptr;
    }
}

bool TSocketConnection::GetConnected() const {
    return link_ && link_->Connected();
}

// Asking for true while connected does nothing. A link object that reports itself not connected is
// first taken down through DoDisconnect, with its events, so the reconnect makes a new link and a
// new server object.
void TSocketConnection::SetConnected(bool value) {
    if (IsLoading()) {
        streamedConnected_ = value;
        return;
    }
    if (value) {
        if (!GetConnected()) {
            if (link_) {
                DoDisconnect(); // a lost link: drop it before connecting again
            }
            DoConnect();
        }
    } else if (link_) {
        DoDisconnect();
    }
}

void TSocketConnection::Loaded() {
    TComponent::Loaded();
    // The flag is cleared before Open, so an Open that throws does not leave a pending reconnect
    // behind.
    if (streamedConnected_) {
        streamedConnected_ = false;
        Open();
    }
}

// Each call goes through Open, which is a no-op while connected and reconnects after the link was
// lost.
Variant TSocketConnection::AppServer() {
    Open();
    return appServer_;
}

// The provider name is matched without regard to letter case against the names the server object
// reports, which opens the connection if needed. The returned provider keeps only a weak reference
// and asks for AppServer on each use, so it follows reconnects; once the component is gone it
// raises EDatabaseError using the label taken now.
std::shared_ptr<TDataProvider> TSocketConnection::GetProvider(const std::string& name) {
    const auto names = AppServerProviderNames(AppServer());
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& known) { return CompareText(known, name) == 0; })) {
        throw EDatabaseError(Label() + ": Provider '" + name + "' not found");
    }
    TWeakRef<TSocketConnection> self(this);
    return std::make_shared<TAppServerProvider>(
        [self, label = Label()] {
            TSocketConnection* connection = self.Get();
            if (connection == nullptr) {
                throw EDatabaseError(label + ": the connection is gone");
            }
            return connection->AppServer();
        },
        name);
}

std::string TSocketConnection::ConnectedTo() const {
    return link_ ? link_->Endpoint() : std::string();
}

std::string TSocketConnection::Label() const {
    // An unnamed component is labelled with its class name in error messages.
    return GetName().empty() ? std::string(ClassName()) : GetName();
}

// ServerName is required even when ServerGUID is set, since only ServerName is opened. If
// connecting throws, AfterConnect does not fire, but BeforeConnect already has.
void TSocketConnection::DoConnect() {
    if (serverName_.empty()) {
        throw EOleError("Cannot connect, " + Label() +
                        " must contain a valid ServerName or ServerGUID");
    }
    BeforeConnect(this);
    if (broker_ != nullptr) {
        ConnectThroughBroker();
    } else {
        ConnectDirect();
    }
    AfterConnect(this);
}

void TSocketConnection::ConnectDirect() {
    // Address is preferred over Host; the two setters clear each other, so normally at most one is
    // non-empty.
    const std::string& target = address_.empty() ? host_ : address_;
    if (target.empty()) {
        throw EOleError("Cannot connect, " + Label() + " has neither an Address nor a Host");
    }
    OpenServer(target, port_);
}

// Each server the broker offers is tried in turn; one that cannot be reached
// is marked failed so the broker offers the next.
void TSocketConnection::ConnectThroughBroker() {
    // lastFailure holds the error from the last server that could not be reached. When the broker
    // then has nothing left to offer, its refusal is raised with that error appended. If the very
    // first lookup fails, the broker's exception is rethrown unchanged.
    std::string lastFailure;
    for (;;) {
        std::string computer;
        try {
            computer = broker_->GetComputerForProgID(serverName_);
        } catch (const EBrokerException& none) {
            if (lastFailure.empty()) {
                throw;
            }
            throw EBrokerException(none.Message() + " (" + lastFailure + ")");
        }
        // A broker port of 0 means the component's own Port is used.
        const int brokerPort = broker_->GetPortForComputer(computer);
        try {
            OpenServer(computer, brokerPort != 0 ? brokerPort : port_);
        } catch (const EOleError& failure) {
            lastFailure = failure.Message();
            broker_->SetConnectStatus(computer, false);
            continue;
        }
        broker_->SetConnectStatus(computer, true);
        return;
    }
}

void TSocketConnection::OpenServer(const std::string& host, int port) {
    // The new link is held in a local until Open has created the server object. If Open throws,
    // that link is released and link_ and appServer_ keep their previous values.
    auto link = RpcConnection::Connect(host, std::uint16_t(port), connectTimeout_, callTimeout_);
    std::shared_ptr<Dispatch> server = link->Open(serverName_);
    link_ = std::move(link);
    appServer_ = Variant(std::move(server));
}

// The server object is cleared before the link closes, and the events bracket both steps; the
// events also fire for a link that was already lost.
void TSocketConnection::DoDisconnect() {
    BeforeDisconnect(this);
    appServer_ = Variant();
    if (link_) {
        link_->Close();
        link_.reset();
    }
    AfterDisconnect(this);
}

} // namespace kvc::remote
