// libFuzzer target for language files: the bytes are a file that a user or an
// administrator can edit in the MultiLanguage folder. It is parsed as the
// language controller parses it and applied to a fresh form holding the
// kinds of components language files address: captions, hints and fonts,
// item lists and memo lines (padded up to the line an attribute names), list
// view columns and rows, tree nodes, grid sizes. Anything but a document the
// parser refuses must apply without a crash and without unbounded memory
// (run with -rss_limit_mb) or time.
#include "language/lang_reader.h"
#include "services/xml/xml_helpers.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/form.h"

#include <cstdint>
#include <string_view>

namespace {

kvc::TOwned<kvc::TForm> SampleForm() {
    using namespace kvc;
    TOwned<TForm> form = MakeUnique<TForm>();
    form->SetName("TfrmFuzz");
    auto* ok = Create<TButton>(form.get());
    ok->SetName("btnOK");
    auto* combo = Create<TComboBox>(form.get());
    combo->SetName("cbo01");
    combo->GetItems()->Add("a");
    combo->SetItemIndex(0);
    auto* view = Create<TListView>(form.get());
    view->SetName("lvRows");
    view->GetColumns()->Add()->SetCaption("c0");
    view->GetColumns()->Add()->SetCaption("c1");
    view->Items().Add()->SetCaption("r0");
    auto* tree = Create<TTreeView>(form.get());
    tree->SetName("tvTree");
    tree->GetItems()->AddChild(tree->GetItems()->Add(nullptr, "root"), "child");
    Create<TMemo>(form.get())->SetName("mmNote");
    Create<TStringGrid>(form.get())->SetName("grdUsers");
    auto* panel = Create<TPanel>(form.get());
    panel->SetName("pnlMain");
    Create<TButton>(panel)->SetName("btnInside");
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kvc::services::XmlDocument document = kvc::services::ParseXmlText(text, nullptr);
    if (!document) {
        return 0;
    }
    kvc::TOwned<kvc::TForm> form = SampleForm();
    kvc::TStringList excluded;
    excluded.Add("pnlMain");
    kvc::language::TLangReader reader(*document, excluded, nullptr, {}, {});
    reader.LoadComponent(form.get());
    return 0;
}
