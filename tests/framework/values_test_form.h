// A report form of the tests' own, read from its definition: a date edit
// with handlers of its own, a code panel with the view-number mask, a date
// range panel, a list panel and three edits on the first page. The period
// form adds the period page, a query button and the period toggle, as the
// options layer does. Every handler of the form records its name and sender.
#pragma once

#include "controls/db_label.h"
#include "controls/ext_page_control.h"
#include "controls/select_panel.h"
#include "framework/condition_form.h"
#include "host_app.h"
#include "toolkit/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/core/properties.h"
#include "toolkit/dialogs.h"
#include "toolkit/testing/robot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kvc::framework::testing {

class TfrmValuesTest : public TfrmBaseGene {
    KVC_CLASS(TfrmValuesTest, TfrmBaseGene)
public:
    TMaskEdit* med03 = nullptr;
    controls::TSelectPanel* sp02 = nullptr;
    controls::TSelectPanel* spDate = nullptr;
    controls::TSelectPanel* spList = nullptr;
    TEdit* ed04 = nullptr;
    TEdit* edName = nullptr;
    TEdit* edDue = nullptr;

    void med03Enter(TObject* sender) { Record("med03Enter", sender); }
    void med03Exit(TObject* sender) { Record("med03Exit", sender); }
    void spDateExit(TObject* sender) { Record("spDateExit", sender); }
    void btnOkClick(TObject* sender) { Record("btnOkClick", sender); }

    // "handler sender" for every handler of the form that ran.
    std::vector<std::string> Calls;

protected:
    void Record(const std::string& handler, TObject* sender);
};

class TfrmPeriodTest : public TfrmValuesTest {
    KVC_CLASS(TfrmPeriodTest, TfrmValuesTest)
public:
    TTabSheet* tsPeriodOption = nullptr;
    TEdit* edCycle = nullptr;
    TButton* btnQuery = nullptr;
    TSpeedButton* btnPeriod = nullptr;

    void btnQueryClick(TObject* sender) { Record("btnQueryClick", sender); }
    void btnPeriodClick(TObject* sender) { Record("btnPeriodClick", sender); }
};

// The texts of the message dialogs shown so far.
inline std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const TDialogRecord& record : Application().DialogResponder().Log()) {
        texts.push_back(record.text);
    }
    return texts;
}

// The catalogue texts of the messages the checks show.
inline void AddCheckMessages(TestHostApp& app) {
    app.Catalogue[{"E", "000005"}] = "日期错误";
    app.Catalogue[{"E", "000037"}] = "必须输入";
    app.Catalogue[{"I", "000008"}] = "资料不存在";
    app.Catalogue[{"E", "000001"}] = "错误: %s";
    app.Catalogue[{"W", "000004"}] = "警告: %s";
}

// A form of class T with the host's application object, its company's date
// format in its system variables and, as the launch leaves it, the print
// date supervised and the colours recorded.
template <class T>
TOwned<T> MakeLaunchedForm(const Variant& app, const std::string& dateFormat = "1",
                           const std::string& separator = "/") {
    TOwned<T> form = MakeUnique<T>();
    form->AppObject = app;
    form->SystemInfo = {"Sys001=" + dateFormat, "Sys002=" + separator};
    form->SaveColors(form.get());
    form->SetDateFields("edPrintDate");
    return form;
}

// A shown form of class T on a client of interface code page 936, whose host
// knows the checks' messages; nothing recorded or shown before the test.
template <class T> class ValuesFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto [app, object] = MakeHostApp();
        app_ = object;
        AddCheckMessages(*app_);
        form_ = MakeLaunchedForm<T>(app);
        form_->Show();
        form_->Calls.clear();
        Responder().ClearLog();
    }
    void TearDown() override {
        form_->Hide();
        Responder().ClearLog();
    }

    static TDialogResponder& Responder() { return Application().DialogResponder(); }
    void UseDateFormat(const std::string& code, const std::string& separator) {
        form_->SystemInfo = {"Sys001=" + code, "Sys002=" + separator};
    }
    bool Ran(const std::string& call) const {
        return std::find(form_->Calls.begin(), form_->Calls.end(), call) != form_->Calls.end();
    }
    TWinControl* Active() const { return form_->GetActiveControl(); }
    TTabSheet* Page() const { return form_->pgOption->GetActivePage(); }
    // The user empties the edit and types text into it.
    void Retype(TWinControl& edit, std::string_view text) {
        robot_.Focus(edit);
        SetStrPropertyByName(&edit, "Text", "");
        robot_.Type(text);
    }

    std::unique_ptr<::kvc::testing::TestInstallation> machine_ = InstallClient("936", "936");
    std::shared_ptr<TestHostApp> app_;
    TOwned<T> form_;
    TRobot robot_;
};

} // namespace kvc::framework::testing
