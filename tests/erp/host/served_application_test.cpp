// The application object kvc-host serves to code that creates
// "ArborWorkCenter.Manager" through the registry (a plug-in run stand-alone):
// the live object of the run, while the run lasts.
#include "erp/host/host_application.h"
#include "erp/host/served_application.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvc::host {
namespace {

TEST(ServedApplicationTest, ServesTheLiveApplicationObjectWhileTheRunLasts) {
    auto application = std::make_shared<HostApplication>(DefaultHostSettings());
    EXPECT_EQ(NewServedObject("ArborWorkCenter.Manager"), nullptr) << "nothing served yet";
    std::unique_ptr<Dispatch> reference;
    {
        ServedApplication served(application);
        reference.reset(NewServedObject("arborworkcenter.MANAGER"));
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->ClassName(), application->ClassName());
        EXPECT_EQ(reference->Get("VersionType").AsInteger(), HostApplication::kVersionType);
        EXPECT_EQ(NewServedObject("ReportCounterS.dmReportCounter"), nullptr);
        EXPECT_EQ(NewServedObject(nullptr), nullptr);
    }
    EXPECT_EQ(NewServedObject("ArborWorkCenter.Manager"), nullptr) << "the run is over";
    // A reference handed out keeps the object it names.
    application.reset();
    EXPECT_EQ(reference->Get("ProductID").AsInteger(), HostApplication::kProductID);
}

} // namespace
} // namespace kvc::host
