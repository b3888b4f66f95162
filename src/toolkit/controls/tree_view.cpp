/*
 * Implements a tree control's node model and its view behaviour. TTreeNodes owns the top nodes,
 * and each TTreeNode owns its children, through vectors of unique_ptr. Nodes keep raw back
 * pointers to their parent and to the TTreeNodes that made them, and that collection points to its
 * TTreeView. Selection, expansion and deletion on a node route through those pointers, so the view
 * can raise OnChanging, OnChange, OnExpanded, OnCollapsed and OnDeletion. Display order is the
 * depth-first preorder that All produces. The view filters it down to nodes whose ancestors are
 * all expanded, for scrolling and arrow-key navigation.
 */
#include "toolkit/controls/tree_view.h"

#include "runtime/strings.h"
#include "toolkit/core/class_builder.h"

#include <algorithm>

namespace kvc {

// Expanded is bound to SetExpanded, so setting it by name also raises the view's OnExpanded or
// OnCollapsed.
KVC_REGISTER_CLASS(TTreeNode) {
    c.Property("ImageIndex", &TTreeNode::GetImageIndex, &TTreeNode::SetImageIndex);
    c.Property("SelectedIndex", &TTreeNode::GetSelectedIndex, &TTreeNode::SetSelectedIndex);
    c.Property("StateIndex", &TTreeNode::GetStateIndex, &TTreeNode::SetStateIndex);
    c.Property("Text", &TTreeNode::GetText, &TTreeNode::SetText);
    c.Property("Expanded", &TTreeNode::GetExpanded, &TTreeNode::SetExpanded);
}

// A node made by TTreeNodes always has owner_ set. A TTreeNodes built without a view yields null
// here, and every view-dependent operation then becomes a no-op.
TTreeView* TTreeNode::TreeView() const {
    return owner_ != nullptr ? owner_->Owner() : nullptr;
}

// Bounds are checked against this node's direct children only: with 3 children, Item(3) and
// Item(-1) both throw rather than reaching the vector.
TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) {
        throw EInvalidOperation("Tree node index out of bounds (" + IntToStr(index) + ")");
    }
    return children_[std::size_t(index)].get();
}

int TTreeNode::Index() const {
    // Siblings are the parent's children, or the owner's roots for a top node, so a top node needs
    // owner_ set. The search compares pointers and gives -1 if the node is not found.
    const auto& siblings = parent_ != nullptr ? parent_->children_ : owner_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return int(i);
        }
    }
    return -1;
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p != nullptr; p = p->parent_) {
        ++level;
    }
    return level;
}

// Builds the whole preorder list and searches it, so the cost grows with the tree size, and
// collapsed nodes count. Example: roots A (children A1, A2) and B give A=0, A1=1, A2=2, B=3.
int TTreeNode::AbsoluteIndex() const {
    auto all = owner_->All();
    return int(std::find(all.begin(), all.end(), this) - all.begin());
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : owner_->roots_;
    // For the last sibling, next equals size() and the result is null.
    std::size_t next = std::size_t(Index()) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : owner_->roots_;
    int index = Index();
    // The first sibling (index 0) has no previous sibling and gets null.
    return index > 0 ? siblings[std::size_t(index - 1)].get() : nullptr;
}

void TTreeNode::SetExpanded(bool value) {
    // Only a real change stores the flag and fires an event, so a repeated Expand raises
    // OnExpanded once. Without a view the flag still changes, silently.
    if (value == expanded_) {
        return;
    }
    expanded_ = value;
    TTreeView* view = TreeView();
    if (view == nullptr) {
        return;
    }
    if (value) {
        view->OnExpanded(view, this);
    } else {
        view->OnCollapsed(view, this);
    }
}

void TTreeNode::Expand(bool recurse) {
    // The node expands before its children, so OnExpanded fires in preorder. With recurse false
    // only this node changes.
    SetExpanded(true);
    if (recurse) {
        for (auto& child : children_) {
            child->Expand(true);
        }
    }
}

void TTreeNode::Collapse(bool recurse) {
    // The node collapses before its children, so OnCollapsed fires in preorder, including for
    // children that are already hidden.
    SetExpanded(false);
    if (recurse) {
        for (auto& child : children_) {
            child->Collapse(true);
        }
    }
}

bool TTreeNode::GetSelected() const {
    TTreeView* view = TreeView();
    return view != nullptr && view->GetSelected() == this;
}

void TTreeNode::SetSelected(bool value) {
    TTreeView* view = TreeView();
    // Deselecting is only reached when this node is the selected one, and then passes null.
    // OnChanging can still refuse, so the state may be unchanged afterwards.
    if (view == nullptr || value == GetSelected()) {
        return;
    }
    view->SetSelected(value ? this : nullptr);
}

// Only ancestors are checked; the node's own expanded flag does not matter, and a top node is
// always visible.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = parent_; p != nullptr; p = p->parent_) {
        if (!p->expanded_) {
            return false;
        }
    }
    return true;
}

void TTreeNode::Delete() {
    // The erase inside Delete destroys this node and its subtree, so nothing may use this object
    // after the call.
    owner_->Delete(this);
}

KVC_REGISTER_CLASS(TTreeNodes) {}

std::vector<TTreeNode*> TTreeNodes::All() const {
    std::vector<TTreeNode*> out;
    // Depth first without recursion: a stack of the nodes still to visit.
    std::vector<TTreeNode*> pending;
    // Pushing the roots in reverse, and below each node's children in reverse, makes the first
    // sibling pop first. The result is preorder: each node, then its subtree, then its next
    // sibling.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        pending.push_back(it->get());
    }
    while (!pending.empty()) {
        TTreeNode* node = pending.back();
        pending.pop_back();
        out.push_back(node);
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
    return out;
}

int TTreeNodes::Count() const {
    // Counts nodes at every depth, not just the top ones (see TopCount), and rebuilds the full
    // list on each call.
    return int(All().size());
}

// Indexes the same preorder list, collapsed nodes included; out-of-range indexes throw.
TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
    auto all = All();
    if (absoluteIndex < 0 || absoluteIndex >= int(all.size())) {
        throw EInvalidOperation("Tree node index out of bounds (" + IntToStr(absoluteIndex) + ")");
    }
    return all[std::size_t(absoluteIndex)];
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* parent) {
    return parent != nullptr ? parent->children_ : roots_;
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, std::size_t position, const std::string& text) {
    // The parent must belong to this collection. A null parent means a top node.
    if (parent != nullptr && parent->owner_ != this) {
        throw EInvalidOperation("The node belongs to another tree");
    }
    auto node = std::make_unique<TTreeNode>();
    node->text_ = text;
    node->owner_ = this;
    node->parent_ = parent;
    auto& siblings = SiblingsOf(parent);
    // A position past the end is clamped, so it appends. The new node starts collapsed with all
    // image indexes at -1.
    position = std::min(position, siblings.size());
    return siblings.insert(siblings.begin() + std::ptrdiff_t(position), std::move(node))->get();
}

// The sibling only supplies its parent. The new node goes at the end of that sibling list, not
// next to the sibling.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    TTreeNode* parent = sibling != nullptr ? sibling->parent_ : nullptr;
    return InsertAt(parent, SiblingsOf(parent).size(), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return InsertAt(sibling != nullptr ? sibling->parent_ : nullptr, 0, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return InsertAt(parent, SiblingsOf(parent).size(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return InsertAt(parent, 0, text);
}

// Inserting at the node's own index shifts that node one place right, so the new node lands right
// before it. A null node appends a top node.
TTreeNode* TTreeNodes::Insert(TTreeNode* node, const std::string& text) {
    if (node == nullptr) {
        return Add(nullptr, text);
    }
    return InsertAt(node->parent_, std::size_t(node->Index()), text);
}

void TTreeNodes::Delete(TTreeNode* node) {
    // Null or foreign nodes throw before anything changes.
    if (node == nullptr || node->owner_ != this) {
        throw EInvalidOperation("The node belongs to another tree");
    }
    if (owner_ != nullptr) {
        // The view is told before the erase, while the subtree still exists, so OnDeletion
        // handlers see intact nodes.
        owner_->NodeDeleting(node);
    }
    auto& siblings = SiblingsOf(node->parent_);
    // Erasing the unique_ptr destroys the node and, through its children_ vector, its whole
    // subtree.
    siblings.erase(siblings.begin() + node->Index());
}

void TTreeNodes::Clear() {
    // Deletes from the back, so each erase removes the last element. Every root goes through
    // Delete, so the view is notified for each node.
    while (!roots_.empty()) {
        Delete(roots_.back().get());
    }
}

KVC_REGISTER_CLASS(TTreeView) {
    // Publish exposes properties that ancestors declared. Items has only a getter, so its record
    // has no setter and reports read-only.
    c.Publish({"Align", "Anchors", "Color", "Enabled", "Font", "ParentFont", "ParentShowHint",
               "ShowHint", "TabOrder", "TabStop", "Visible"});
    c.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress"});
    c.Property("AutoExpand", &TTreeView::GetAutoExpand, &TTreeView::SetAutoExpand);
    c.Property("HideSelection", &TTreeView::GetHideSelection, &TTreeView::SetHideSelection);
    c.Property("Images", &TTreeView::GetImages, &TTreeView::SetImages);
    c.Property("Indent", &TTreeView::GetIndent, &TTreeView::SetIndent);
    c.Property("Items", &TTreeView::GetItems);
    c.Property("ReadOnly", &TTreeView::GetReadOnly, &TTreeView::SetReadOnly);
    c.Property("RowSelect", &TTreeView::GetRowSelect, &TTreeView::SetRowSelect);
    c.Property("ShowButtons", &TTreeView::GetShowButtons, &TTreeView::SetShowButtons);
    c.Property("ShowLines", &TTreeView::GetShowLines, &TTreeView::SetShowLines);
    c.Property("ShowRoot", &TTreeView::GetShowRoot, &TTreeView::SetShowRoot);
    c.Event("OnChange", &TTreeView::OnChange);
    c.Event("OnChanging", &TTreeView::OnChanging);
    c.Event("OnCollapsed", &TTreeView::OnCollapsed);
    c.Event("OnDeletion", &TTreeView::OnDeletion);
    c.Event("OnEdited", &TTreeView::OnEdited);
    c.Event("OnExpanded", &TTreeView::OnExpanded);
}

// Creating the collection with this view as owner is what lets nodes reach the view through
// TreeView().
TTreeView::TTreeView() : items_(std::make_unique<TTreeNodes>(this)) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

bool TTreeView::SetSelected(TTreeNode* node) {
    // Reselecting the current node returns true and raises no events.
    if (node == selected_) {
        return true;
    }
    if (node != nullptr && node->TreeView() != this) {
        throw EInvalidOperation("The node belongs to another tree");
    }
    bool allow = true;
    // The guard is checked after OnChanging, so nothing below runs once it reports the view is no
    // longer alive. A handler that sets allow to false also stops the change.
    TDestroyGuard guard(*this);
    OnChanging(this, node, allow);
    if (!allow || !guard.Alive()) {
        return false;
    }
    selected_ = node;
    // Every ancestor is expanded so the new node becomes visible, and with AutoExpand the node
    // itself too. These can raise OnExpanded before OnChange.
    for (TTreeNode* p = node != nullptr ? node->Parent() : nullptr; p != nullptr; p = p->Parent()) {
        p->SetExpanded(true);
    }
    if (autoExpand_ && node != nullptr) {
        node->SetExpanded(true);
    }
    OnChange(this, node);
    return true;
}

void TTreeView::SetImages(TCustomImageList* value) {
    // FreeNotification registers for the opRemove notification that Notification uses to drop the
    // pointer when the image list goes away.
    images_ = value;
    if (value != nullptr) {
        FreeNotification(value);
    }
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) {
        images_ = nullptr;
    }
}

void TTreeView::ClickNode(TTreeNode& node) {
    if (CanFocus() && !Focused()) {
        SetFocus();
    }
    // Click fires only when SetSelected returns true: the node became selected or already was.
    if (SetSelected(&node)) {
        Click();
    }
}

void TTreeView::EndEdit(TTreeNode& node, std::string text) {
    // With ReadOnly the edit is dropped. OnEdited gets text by reference, so whatever it leaves
    // there is the text stored on the node.
    if (readOnly_) {
        return;
    }
    OnEdited(this, &node, text);
    node.SetText(text);
}

void TTreeView::NodeDeleting(TTreeNode* node) {
    // Children are handled from last to first, before the node itself, so OnDeletion fires for
    // descendants before their ancestors. A selected node in the subtree is cleared directly,
    // without OnChanging or OnChange.
    for (int i = node->Count() - 1; i >= 0; --i) {
        NodeDeleting(node->Item(i));
    }
    if (selected_ == node) {
        selected_ = nullptr;
    }
    OnDeletion(this, node);
}

std::vector<TTreeNode*> TTreeView::VisibleNodes() const {
    std::vector<TTreeNode*> out;
    // The preorder list filtered by IsVisible gives the rows in display order. Example: A expanded
    // with child A1, and B collapsed with child B1, gives A, A1, B.
    for (TTreeNode* node : items_->All()) {
        if (node->IsVisible()) {
            out.push_back(node);
        }
    }
    return out;
}

TTreeNode* TTreeView::GetTopItem() const {
    auto visible = VisibleNodes();
    if (visible.empty()) {
        return nullptr;
    }
    // The scroll position is clamped to the last visible node: with 5 visible nodes and position 7
    // the result is visible[4].
    return visible[std::size_t(std::min(vertScroll_.Position(), int(visible.size()) - 1))];
}

bool TTreeView::WantsKey(Word key, TShiftState) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TTreeView::KeyDown(Word& key, TShiftState) {
    // The node list is rebuilt on each key press; an empty tree ignores every key.
    auto visible = VisibleNodes();
    if (visible.empty()) {
        return;
    }
    auto at = std::find(visible.begin(), visible.end(), selected_);
    TTreeNode* target = nullptr;
    switch (key) {
    case VK_UP:
        // When the selection is not among the visible nodes (none selected, or hidden under a
        // collapsed parent), Up and Down both go to the first visible node. Otherwise they stop at
        // the ends rather than wrapping.
        target = at == visible.end() ? visible.front() : *(at == visible.begin() ? at : at - 1);
        break;
    case VK_DOWN:
        target = at == visible.end() ? visible.front() : *(at + 1 == visible.end() ? at : at + 1);
        break;
    case VK_HOME:
        target = visible.front();
        break;
    case VK_END:
        target = visible.back();
        break;
    case VK_RIGHT:
        // Right expands a collapsed parent first; only a second Right moves to its first child.
        if (selected_ != nullptr && selected_->HasChildren()) {
            if (!selected_->GetExpanded()) {
                selected_->SetExpanded(true);
            } else {
                target = selected_->GetFirstChild();
            }
        }
        break;
    case VK_LEFT:
        if (selected_ != nullptr) {
            // Left collapses an expanded node; on a collapsed node or a leaf it moves to the
            // parent, which stays null for a top node.
            if (selected_->GetExpanded()) {
                selected_->SetExpanded(false);
            } else {
                target = selected_->Parent();
            }
        }
        break;
    default:
        // Unhandled keys return without touching key or the view.
        return;
    }
    // Expanding or collapsing alone sets no target, so there is no selection change or scrolling.
    if (target != nullptr) {
        SetSelected(target);
        // The view follows the selection; the nodes shown may have changed.
        visible = VisibleNodes();
        auto shown = std::find(visible.begin(), visible.end(), selected_);
        // The node's index among the visible nodes is its line number. The view repaints only when
        // ShowLine reports that it moved.
        if (shown != visible.end() && vertScroll_.ShowLine(int(shown - visible.begin()))) {
            Invalidate();
        }
    }
}

} // namespace kvc
