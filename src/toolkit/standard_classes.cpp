// The toolkit's own classes, registered the first time a class is looked up
// by name, so that definitions can name them wherever the objects linking
// them happen to be placed. A new control adds its line here.
#include "toolkit/application.h"
#include "toolkit/controls/animate.h"
#include "toolkit/controls/bit_btn.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grids.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/mask_edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/menus.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/controls/spin_edit.h"
#include "toolkit/controls/splitter.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/controls/tab_set.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/controls/tree_view.h"
#include "toolkit/data/client_data_set.h"
#include "toolkit/data/data_source.h"
#include "toolkit/data/db_controls.h"
#include "toolkit/data/db_navigator.h"
#include "toolkit/dialogs.h"
#include "toolkit/screen.h"

namespace kvc {

void RegisterStandardClasses() {
    // The braced list holds pointers because std::initializer_list cannot hold references, so
    // every entry must be a const TClassInfo*. The base classes TComponent, TControl and
    // TWinControl sit beside the concrete controls. Companion classes such as TPageControl and
    // TTabSheet, TToolBar and TToolButton, and TMainMenu and TMenuItem are each listed on their
    // own.
    for (const TClassInfo* info : {
             &TComponent::StaticClassInfo(),   &TControl::StaticClassInfo(),
             &TWinControl::StaticClassInfo(),  &TForm::StaticClassInfo(),
             &TPanel::StaticClassInfo(),       &TLabel::StaticClassInfo(),
             &TEdit::StaticClassInfo(),        &TButton::StaticClassInfo(),
             &TPageControl::StaticClassInfo(), &TTabSheet::StaticClassInfo(),
             &TMessageForm::StaticClassInfo(), &TMenuItem::StaticClassInfo(),
             &TMainMenu::StaticClassInfo(),    &TPopupMenu::StaticClassInfo(),
             &TImageList::StaticClassInfo(),   &TToolBar::StaticClassInfo(),
             &TToolButton::StaticClassInfo(),  &TSplitter::StaticClassInfo(),
             &TAnimate::StaticClassInfo(),     &TStatusBar::StaticClassInfo(),
             &TTabSet::StaticClassInfo(),      &TStringGrid::StaticClassInfo(),
             &TDrawGrid::StaticClassInfo(),    &TTreeView::StaticClassInfo(),
             &TDataSource::StaticClassInfo(),  &TClientDataSet::StaticClassInfo(),
             &TDBEdit::StaticClassInfo(),      &TDBText::StaticClassInfo(),
             &TDBNavigator::StaticClassInfo(), &TGroupBox::StaticClassInfo(),
             &TMaskEdit::StaticClassInfo(),    &TMemo::StaticClassInfo(),
             &TComboBox::StaticClassInfo(),    &TCheckBox::StaticClassInfo(),
             &TRadioButton::StaticClassInfo(), &TBitBtn::StaticClassInfo(),
             &TSpeedButton::StaticClassInfo(), &TSpinEdit::StaticClassInfo(),
             &TListView::StaticClassInfo(),    &TListBox::StaticClassInfo(),
         }) {
        // Classes go to RegisterClass one at a time, in the order they are listed, so the base
        // classes at the head of the list are passed before the controls.
        RegisterClass(*info);
    }
}

} // namespace kvc
