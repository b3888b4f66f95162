/*
 * Registers the published properties of the broker classes and implements how TSimpleObjectBroker
 * picks a server. A request gets the first item in list order that is enabled, not marked failed
 * and has a name. SetConnectStatus sets or clears that mark, and ResetFailures clears every mark.
 * The program or class id asked for plays no part in the choice.
 */
#include "remote/object_broker.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

namespace kvc::remote {

// HasFailed is not registered, so only the name, the enabled flag and the port are published.
KVC_REGISTER_CLASS(TServerItem) {
    c.Property("ComputerName", &TServerItem::GetComputerName, &TServerItem::SetComputerName);
    c.Property("Enabled", &TServerItem::GetEnabled, &TServerItem::SetEnabled);
    c.Property("Port", &TServerItem::GetPort, &TServerItem::SetPort);
}

void TServerItem::Assign(const TPersistent& source) {
    const auto* other = As<TServerItem>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    computerName_ = other->computerName_;
    port_ = other->port_;
    enabled_ = other->enabled_;
    // The failed mark is copied too, so an assigned item is skipped exactly when its source would
    // be.
    hasFailed_ = other->hasFailed_;
}

KVC_REGISTER_CLASS(TServerCollection) {}

TServerItem* TServerCollection::FindServer(const std::string& computerName) const {
    for (int i = 0; i < Count(); ++i) {
        TServerItem* item = Items(i);
        if (item->GetEnabled() && CompareText(item->GetComputerName(), computerName) == 0) {
            return item;
        }
    }
    return nullptr;
}

KVC_REGISTER_CLASS(TCustomObjectBroker) {}

KVC_REGISTER_CLASS(TSimpleObjectBroker) {
    c.Property("LoadBalanced", &TSimpleObjectBroker::GetLoadBalanced,
               &TSimpleObjectBroker::SetLoadBalanced);
    c.Property("Servers", &TSimpleObjectBroker::GetServers);
}

TSimpleObjectBroker::TSimpleObjectBroker() : servers_(std::make_unique<TServerCollection>()) {}

std::string TSimpleObjectBroker::NextComputer() const {
    for (int i = 0; i < servers_->Count(); ++i) {
        const TServerItem* item = servers_->Items(i);
        if (item->GetEnabled() && !item->HasFailed() && !item->GetComputerName().empty()) {
            return item->GetComputerName();
        }
    }
    throw EBrokerException("No server available");
}

std::string TSimpleObjectBroker::GetComputerForProgID(const std::string&) {
    return NextComputer();
}

std::string TSimpleObjectBroker::GetComputerForGUID(const std::string&) {
    return NextComputer();
}

int TSimpleObjectBroker::GetPortForComputer(const std::string& computerName) {
    const TServerItem* item = servers_->FindServer(computerName);
    // A disabled or unknown computer gives 0, because FindServer passes over disabled items.
    return item != nullptr ? item->GetPort() : 0;
}

void TSimpleObjectBroker::SetConnectStatus(const std::string& computerName, bool success) {
    for (int i = 0; i < servers_->Count(); ++i) {
        TServerItem* item = servers_->Items(i);
        // Every item with that name is marked, enabled or not, and a success clears the mark.
        if (CompareText(item->GetComputerName(), computerName) == 0) {
            item->SetHasFailed(!success);
        }
    }
}

void TSimpleObjectBroker::ResetFailures() {
    for (int i = 0; i < servers_->Count(); ++i) {
        servers_->Items(i)->SetHasFailed(false);
    }
}

} // namespace kvc::remote
