#include "erp/host/served_application.h"

#include "erp/host/run_installation.h"
#include "runtime/strings.h"

#include <utility>

namespace kvc::host {

namespace {

// The running object of the program, as COM keeps one per class: the export
// finds the application object of the run through it.
std::weak_ptr<Dispatch>& Served() {
    static std::weak_ptr<Dispatch> served;
    return served;
}

// What a caller owns: a reference that keeps the application object alive
// and passes every call on to it.
class ApplicationReference final : public Dispatch {
public:
    explicit ApplicationReference(std::shared_ptr<Dispatch> application)
        : application_(std::move(application)) {}

    std::string ClassName() const override { return application_->ClassName(); }
    Variant Invoke(std::string_view name, InvokeKind kind, DispatchArgs args) override {
        return application_->Invoke(name, kind, args);
    }

private:
    std::shared_ptr<Dispatch> application_;
};

} // namespace

ServedApplication::ServedApplication(std::shared_ptr<Dispatch> application) {
    Served() = std::move(application);
}

ServedApplication::~ServedApplication() {
    Served().reset();
}

Dispatch* NewServedObject(const char* progId) {
    std::shared_ptr<Dispatch> application = Served().lock();
    if (progId == nullptr || application == nullptr || !SameText(progId, kApplicationProgId)) {
        return nullptr;
    }
    return std::make_unique<ApplicationReference>(std::move(application)).release();
}

} // namespace kvc::host
